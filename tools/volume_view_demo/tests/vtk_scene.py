"""What VTK needs to render as the perspective caster does: its transfer function (the colour
table the caster reads: per value from a minimum on, opacity and blue, green, red premultiplied
by it) and its two-sided headlight (ambient 0.2, diffuse 0.65, specular 0.5 to the power 128),
with linear interpolation. Shared by the volume view test and the volume rendering benchmark."""
import numpy as np
import vtk


def caster_property(table, minimum):
    opacity, colour = vtk.vtkPiecewiseFunction(), vtk.vtkColorTransferFunction()
    # Every change of slope is a point: the function is piecewise linear in the same values.
    keep = np.ones(len(table), bool)
    keep[1:-1] = np.any(np.abs(np.diff(table[:-1], axis=0) - np.diff(table[1:], axis=0)) > 1e-7, axis=1)
    for i in np.flatnonzero(keep):
        a, b, g, r = (float(v) for v in table[i])
        opacity.AddPoint(float(minimum + i), a)
        colour.AddRGBPoint(float(minimum + i), *((r / a, g / a, b / a) if a > 0 else (0.0, 0.0, 0.0)))
    prop = vtk.vtkVolumeProperty()
    prop.SetScalarOpacity(opacity)
    prop.SetColor(colour)
    prop.SetScalarOpacityUnitDistance(1.0)
    prop.SetInterpolationTypeToLinear()
    prop.ShadeOn()
    prop.SetAmbient(0.2)
    prop.SetDiffuse(0.65)
    prop.SetSpecular(0.5)
    prop.SetSpecularPower(128)
    return prop
