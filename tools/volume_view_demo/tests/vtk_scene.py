"""What VTK needs to render as the perspective caster does: its transfer function (the colour
table the caster reads: per value from a minimum on, opacity and blue, green, red premultiplied
by it) and its two-sided headlight (ambient 0.2, diffuse 0.65, specular 0.5 to the power 128),
with linear interpolation; and the demo's rendering cell rendered by VTK from what the demo saves.
Shared by the volume view tests and the volume rendering benchmark."""
import os

import numpy as np
import vtk
from vtk.util import numpy_support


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


def vtk_rendering(volume, save, cell, shade=True):
    """VTK's processor ray caster on the same voxels placed by the demo's voxel-to-GCS matrix,
    seen by the demo's camera through its transfer function, lit or unlit; RGB rows top first."""
    rows = open(os.path.join(save, "vr.txt")).read().split()
    placement = np.array([float(v) for v in rows[0:16]]).reshape(4, 4)
    camera_place = [float(v) for v in rows[16:25]]
    fov, minimum = float(rows[25]), int(rows[26])
    table = np.fromfile(os.path.join(save, "vr_table.bin"), np.float32).reshape(-1, 4)
    nz, ny, nx = volume.shape
    image = vtk.vtkImageData()
    image.SetDimensions(nx, ny, nz)
    image.GetPointData().SetScalars(numpy_support.numpy_to_vtk(volume.astype(np.int16).ravel(), deep=True,
                                                               array_type=vtk.VTK_SHORT))
    prop = caster_property(table, minimum)
    if not shade:
        prop.ShadeOff()
    mapper = vtk.vtkFixedPointVolumeRayCastMapper()
    mapper.SetInputData(image)
    mapper.SetAutoAdjustSampleDistances(0)
    mapper.SetSampleDistance(0.5)
    actor = vtk.vtkVolume()
    actor.SetMapper(mapper)
    actor.SetProperty(prop)
    matrix = vtk.vtkMatrix4x4()
    for r in range(4):
        for c in range(4):
            matrix.SetElement(r, c, placement[r, c])
    actor.SetUserMatrix(matrix)
    renderer = vtk.vtkRenderer()
    renderer.AddVolume(actor)
    window = vtk.vtkRenderWindow()
    window.SetOffScreenRendering(1)
    window.SetSize(cell, cell)
    window.AddRenderer(renderer)
    camera = renderer.GetActiveCamera()
    position, direction, up = camera_place[0:3], camera_place[3:6], camera_place[6:9]
    camera.SetPosition(*position)
    camera.SetFocalPoint(*(p + 100.0 * d for p, d in zip(position, direction)))
    camera.SetViewUp(*up)
    camera.SetViewAngle(fov)
    renderer.ResetCameraClippingRange()
    window.Render()
    grab = vtk.vtkWindowToImageFilter()
    grab.SetInput(window)
    grab.Update()
    pixels = numpy_support.vtk_to_numpy(grab.GetOutput().GetPointData().GetScalars()).reshape(cell, cell, -1)
    return pixels[::-1, :, :3].astype(np.int32)
