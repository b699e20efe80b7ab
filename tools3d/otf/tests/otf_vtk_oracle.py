#!/usr/bin/python3
"""VTK's view of a transfer function's tables.

usage: otf_vtk_oracle.py FILE
FILE holds lines of numbers: "table MIN LENGTH", then per opacity line "line x0 y0 x1 y1 ...",
per colour point "colour DENSITY RED GREEN BLUE". Prints the opacity of each table entry (the
largest of the lines' vtkPiecewiseFunction values at density MIN + i), then for each entry the
red, green and blue of a vtkColorTransferFunction in RGB space, 0 0 0 outside the colour
points' span."""
import sys

import vtk


def main(path):
    lines, colours = [], []
    minimum = length = 0
    with open(path) as f:
        for row in f:
            words = row.split()
            if not words:
                continue
            numbers = [float(w) for w in words[1:]]
            if words[0] == "table":
                minimum, length = int(numbers[0]), int(numbers[1])
            elif words[0] == "line":
                lines.append(list(zip(numbers[0::2], numbers[1::2])))
            elif words[0] == "colour":
                colours.append(numbers)
    functions = []
    for points in lines:
        f = vtk.vtkPiecewiseFunction()
        f.ClampingOn()
        for x, y in points:
            f.AddPoint(x, y)
        functions.append(f)
    colour = vtk.vtkColorTransferFunction()
    colour.SetColorSpaceToRGB()
    for d, r, g, b in colours:
        colour.AddRGBPoint(d, r, g, b)
    first = colours[0][0] if colours else 0
    last = colours[-1][0] if colours else 0
    out = []
    for i in range(length):
        d = minimum + i
        out.append(max([f.GetValue(d) for f in functions] + [0.0]))
    for i in range(length):
        d = minimum + i
        rgb = colour.GetColor(d) if first <= d < last else (0.0, 0.0, 0.0)
        out.extend(rgb)
    print(" ".join("%.9g" % v for v in out))


if __name__ == "__main__":
    main(sys.argv[1])
