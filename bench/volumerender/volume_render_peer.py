#!/usr/bin/env python3
"""The peer of the volume rendering benchmark: VTK 9 renders the CT phantom the benchmark builds
with the benchmark's transfer function, one-voxel sampling, shading and camera, the camera
turning 2 degrees a frame; prints the seconds of the frames alone (the first, which uploads the
volume and builds the mapper's tables, is not counted), and the OpenGL renderer on standard error.
With `reslice`, vtkImageReslice cuts the MPR unit's four planes (axial, coronal, sagittal and one
turned 30 degrees about the head-foot axis) through the centre, trilinear, VIEW x VIEW pixels each
fitted to the volume, windowed 40/400 to bytes; prints the seconds of the four.
    volume_render_peer.py fixed|gpu|reslice TABLE MINIMUM W H D VIEW FRAMES
TABLE holds the benchmark's colour table: per value from MINIMUM on, four float32 (opacity and
blue, green, red premultiplied by it). The phantom is the one of the volume view test."""
import os
import sys
import time

import numpy as np
import vtk
from vtk.util import numpy_support

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "volume_view_demo", "tests"))
from vtk_scene import caster_property  # noqa: E402


def phantom(w, h, d):
    y, x = np.mgrid[0:h, 0:w].astype(np.float64)
    cx, cy = (w - 1) / 2.0, (h - 1) / 2.0
    sx, sy = w / 512.0, h / 512.0
    volume = np.empty((d, h, w), np.int16)
    body = ((x - cx) / (220.0 * sx)) ** 2 + ((y - cy) / (160.0 * sy)) ** 2 <= 1.0
    spine = (x - cx) ** 2 + (y - cy - 100 * sy) ** 2 <= (28.0 * sx) ** 2
    for k in range(d):
        hu = np.full((h, w), -1000.0)
        hu[body] = 40.0
        z = (k - d / 2.0) * 300.0 / d
        for side in (-1, 1):
            lung = ((x - cx - side * 95 * sx) / (70.0 * sx)) ** 2 + ((y - cy + 10 * sy) / (100.0 * sy)) ** 2 + \
                (z / 130.0) ** 2 <= 1.0
            hu[lung] = -800.0
        hu[spine] = 700.0 + 2.0 * (k % 7)
        volume[k] = hu
    return volume


def reslice_seconds(image, view):
    extent = [(n - 1) * s for n, s in zip(image.GetDimensions(), image.GetSpacing())]
    turn = np.radians(30.0)
    planes = (((1, 0, 0), (0, 1, 0)), ((1, 0, 0), (0, 0, -1)), ((0, 1, 0), (0, 0, -1)),
              ((np.cos(turn), np.sin(turn), 0), (0, 0, -1)))
    pipelines = []
    for right, down in planes:
        normal = np.cross(right, down)
        reslice = vtk.vtkImageReslice()
        reslice.SetInputData(image)
        reslice.SetResliceAxesDirectionCosines(*right, *down, *normal)
        reslice.SetResliceAxesOrigin(0, 0, 0)
        reslice.SetInterpolationModeToLinear()
        reslice.SetOutputDimensionality(2)
        reach = max(sum(abs(a) * e for a, e in zip(axis, extent)) for axis in (right, down))
        step = reach / view
        reslice.SetOutputSpacing(step, step, 1)
        reslice.SetOutputOrigin(-reach / 2, -reach / 2, 0)
        reslice.SetOutputExtent(0, view - 1, 0, view - 1, 0, 0)
        reslice.SetBackgroundLevel(-1000)
        window = vtk.vtkImageShiftScale()
        window.SetInputConnection(reslice.GetOutputPort())
        window.SetShift(-(40 - 400 / 2.0))
        window.SetScale(255.0 / 400)
        window.SetOutputScalarTypeToUnsignedChar()
        window.ClampOverflowOn()
        pipelines.append((reslice, window))
    start = time.perf_counter()
    for _, window in pipelines:
        window.Update()
    return time.perf_counter() - start


def main():
    kind, table_path, minimum = sys.argv[1], sys.argv[2], int(sys.argv[3])
    w, h, d, view, frames = (int(v) for v in sys.argv[4:9])
    voxels = phantom(w, h, d)
    image = vtk.vtkImageData()
    image.SetDimensions(w, h, d)
    # Placed as the benchmark's volume: one unit per pixel across the slices, centred.
    pixel = 0.7 * 512 / w
    spacing = (1.0, 1.0, 300.0 / d / pixel)
    image.SetSpacing(*spacing)
    image.SetOrigin(*(-(n - 1) * s / 2.0 for n, s in zip((w, h, d), spacing)))
    image.GetPointData().SetScalars(numpy_support.numpy_to_vtk(voxels.ravel(), deep=True, array_type=vtk.VTK_SHORT))
    if kind == "reslice":
        print(reslice_seconds(image, view))
        return

    if kind == "fixed":
        mapper = vtk.vtkFixedPointVolumeRayCastMapper()
        mapper.SetNumberOfThreads(vtk.vtkMultiThreader.GetGlobalDefaultNumberOfThreads())
        mapper.SetImageSampleDistance(1.0)
        mapper.SetInteractiveSampleDistance(1.0)
    else:
        mapper = vtk.vtkGPUVolumeRayCastMapper()
    mapper.SetInputData(image)
    mapper.SetAutoAdjustSampleDistances(0)
    mapper.SetSampleDistance(1.0)

    volume_property = caster_property(np.fromfile(table_path, np.float32).reshape(-1, 4), minimum)
    actor = vtk.vtkVolume()
    actor.SetMapper(mapper)
    actor.SetProperty(volume_property)

    renderer = vtk.vtkRenderer()
    renderer.AddVolume(actor)
    renderer.SetBackground(0, 0, 0)
    renderer.LightFollowCameraOn()
    window = vtk.vtkRenderWindow()
    window.SetOffScreenRendering(1)
    window.SetSize(view, view)
    window.AddRenderer(renderer)
    camera = renderer.GetActiveCamera()
    camera.SetPosition(0, -450, 0)
    camera.SetFocalPoint(0, 0, 0)
    camera.SetViewUp(0, 0, 1)
    camera.SetViewAngle(40)
    camera.SetClippingRange(1, 2000)
    window.Render()
    start = time.perf_counter()
    for _ in range(frames):
        camera.Azimuth(2)
        window.Render()
    seconds = time.perf_counter() - start
    print(seconds)
    if kind == "gpu":
        lines = [l for l in window.ReportCapabilities().splitlines() if "renderer string" in l]
        sys.stderr.write((lines[0].strip() if lines else "no renderer") + "\n")


if __name__ == "__main__":
    main()
