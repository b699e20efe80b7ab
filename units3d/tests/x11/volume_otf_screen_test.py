"""The transfer-function editor of the rendering on screen: the CT series of the 3D units made at
test time, "VR" chosen in the first pane's function-unit list, and the editor opened from the
"OTF" button in the rendering's bottom right corner with xdotool. The editor "OTF control - VR"
stands beside the view; "Presets" opens its gallery below the graph (the window 380 pixels high,
200 again when closed). A preset file written here with Python's struct (one trapezoid over the
rod's values only, a green thumbnail) lies in the "CT Bone" category beside the built-in ones;
the gallery shows it first among the category's thumbnails, and a double click on its
thumbnail renders the volume with that function: numpy says from the preset's own bytes which
of the phantom's tissues it shows, and the screen shows the rod and no longer the spine, while
the graph draws the trapezoid where the preset places it. Typing a soft-tissue range into the
graph's numeric row then brings out the body; the graph's add button takes three more lines and
refuses a fifth with its message. Skips when Xvfb, xdotool or DCMTK are missing."""
import io
import os
import re
import struct
import sys
import unittest

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
# Takes the helpers' folder and the program from the command line, as the units' test does.
from volume_units_screen_test import PICTURE, VolumeScreenCase, phantom, screens  # noqa: E402
from x11kit import wait_for  # noqa: E402

# The rendering's two buttons, from the cell's bottom right corner (48 x 16, 6 apart).
BUTTON_W, BUTTON_H, MARGIN = 48, 16, 6
ROD = 1200.0
SPINE = 700.0
SOFT = 40.0
TITLE = "^OTF control - VR$"


def binary_info(lines, colours, shade=None):
    """The byte form of one transfer function: each line (points of (density, opacity)) as a
    trapezoid, the colour points as (density, red, green, blue), the shade trailer if given."""
    out = struct.pack("<i", len(lines))
    for points in lines:
        out += struct.pack("<i", len(points))
        for x, y in points:
            out += struct.pack("<3d", x, y, 0.0)
        top = max(y for _, y in points)
        out += struct.pack("<di2ihffii", 1.0, 3, 0, 0, 20000, top, top, int(points[0][0]), 200)
    out += struct.pack("<i", len(colours))
    for density, r, g, b in colours:
        out += struct.pack("<4fi", 1.0, b, g, r, density)
    if shade is not None:
        out += struct.pack("<hi", 30000, shade)
    return out


def opacity_at(info, density):
    """The opacity that the byte form gives a density: the highest of its trapezoids there."""
    (count,), at = struct.unpack_from("<i", info), 4
    best = 0.0
    for _ in range(count):
        (n,), at = struct.unpack_from("<i", info, at), at + 4
        points = [struct.unpack_from("<3d", info, at + 24 * k)[:2] for k in range(n)]
        at += 24 * n + 20 + 2 + 16
        xs, ys = zip(*points)
        if xs[0] <= density <= xs[-1]:
            best = max(best, float(np.interp(density, xs, ys)))
    return best


def thumbnail():
    from PIL import Image
    data = io.BytesIO()
    Image.new("RGB", (120, 120), (40, 200, 40)).save(data, "JPEG")
    return data.getvalue()


def write_preset(folder, name, info):
    os.makedirs(folder, exist_ok=True)
    picture = thumbnail()
    with open(os.path.join(folder, name + ".pst"), "wb") as f:
        f.write(struct.pack("<i", len(info)) + info + struct.pack("<i", len(picture)) + picture)


ROD_ONLY = binary_info([[(1000, 0), (1100, 1.0), (1300, 1.0), (1400, 0)]], [(1000, 1, 1, 1), (1400, 1, 1, 1)])


class VolumeOTFTest(VolumeScreenCase):
    def setUp(self):
        super().setUp()
        common = os.path.join(self.home.root, "config", "pelidor", "Common", "Preset_OTF")
        write_preset(os.path.join(common, "CT Bone"), "AAA_ROD_ONLY", ROD_ONLY)

    def editor_geometry(self, p):
        found = wait_for(lambda: self.display.windows(TITLE, p.pid, visible_only=True), 30)
        self.assertTrue(found, "no editor window: " + self.log(p)[-3000:])
        out = self.display.tool("xdotool", "getwindowgeometry", found[0]).stdout
        x, y = (int(v) for v in re.search(r"Position: (-?\d+),(-?\d+)", out).groups())
        w, h = (int(v) for v in re.search(r"Geometry: (\d+)x(\d+)", out).groups())
        return found[0], (x, y, w, h)

    def test_the_editor_and_a_preset_change_the_rendering_as_the_function_says(self):
        p, pane = self.open_pane()
        self.choose(p, pane, "VR")

        def pictures():
            return [(int(n), int(r)) for n, r in PICTURE.findall(self.log(p))]
        self.assertTrue(wait_for(lambda: any(r == 1 for _, r in pictures()), 120), self.log(p)[-3000:])
        self.assertTrue(self.loading_message_gone(p), self.log(p)[-3000:])
        self.assertTrue(self.wait_settled())
        left, top, width, height = pane
        # Waited for on the look that shows the bone (about 15000 light pixels): a look after the
        # settle once caught the pane before the refined picture was drawn in it.
        shown = wait_for(lambda: (lambda view: [view] if (view > 40).sum() > 5000 else None)(
            self.screen_grey[top:top + height, left:left + width]), 60)
        self.keep("otf-before")
        self.assertTrue(shown, "the rendering's bone never showed")
        before = shown[0]

        right = left + width - MARGIN - (BUTTON_W + MARGIN)
        bottom = top + height - MARGIN
        # The buttons show once the mouse comes near them.
        self.display.tool("xdotool", "mousemove", str(right - BUTTON_W // 2 - 20), str(bottom - BUTTON_H // 2 - 20))
        self.display.tool("xdotool", "mousemove", str(right - BUTTON_W // 2), str(bottom - BUTTON_H // 2))
        self.assertTrue(wait_for(lambda: self.screen_grey[bottom - BUTTON_H:bottom, right - BUTTON_W:right].max() > 200,
                                 20),
                        "no OTF button near the mouse")
        self.display.tool("xdotool", "click", "1")
        window, (x, y, w, h) = self.editor_geometry(p)
        self.keep("otf-editor")
        # Beside the view: three quarters of its width in from its left, 5 below its top.
        self.assertEqual((w, h), (640, 200))
        self.assertLessEqual(abs(x - (left + width * 3 // 4)), 2, (x, pane))
        self.assertLessEqual(abs(y - (top + 5)), 2, (y, pane))

        # The gallery below the graph, from the rendering's "Presets" button.
        self.display.tool("xdotool", "mousemove", str(right + MARGIN + BUTTON_W // 2), str(bottom - BUTTON_H // 2),
                          "click", "1")
        self.assertTrue(wait_for(lambda: self.editor_geometry(p)[1][3] == 380, 20), self.editor_geometry(p))
        self.keep("otf-gallery")
        # "CT Bone" is the tree's third category, in rows of 14 from 13 below the gallery's top;
        # the gallery then shows the category's thumbnails, the green one of the preset first.
        _, (x, y, w, h) = self.editor_geometry(p)
        gallery = y + h - 180
        graph_before = self.screen_colour[y:y + 150, x:x + w].astype(int)
        self.display.tool("xdotool", "mousemove", str(x + 40), str(gallery + 41), "click", "1")

        def green_thumbnail():
            area = self.screen_colour[gallery:gallery + 175, x + 120:x + w - 5].astype(int)
            green = (area[:, :, 1] > 150) & (area[:, :, 0] < 100) & (area[:, :, 2] < 100)
            if green.sum() < 2000:
                return None
            ys, xs = np.nonzero(green)
            return x + 120 + int(xs.mean()), gallery + int(ys.mean()), int(xs.min())
        found = wait_for(green_thumbnail, 20)
        self.assertTrue(found, "the CT Bone preset's thumbnail is not shown")
        self.keep("otf-ct-bone")
        # The first cell of the icon view: the list's left (120 into the gallery) and a narrow gap.
        self.assertLess(found[2], 30, found)
        # Beside it the built-in presets' thumbnails (of bone, light on black).
        beside = self.screen_colour[found[1] - 40:found[1] + 40, found[0] + 80:found[0] + 200].astype(int)
        self.assertGreater((beside.min(axis=2) > 150).sum(), 50, "no built-in thumbnail beside the preset")
        count = pictures()[-1][0]
        self.display.tool("xdotool", "mousemove", str(found[0]), str(found[1]), "click", "--repeat", "2", "1")
        self.keep("otf-double-click")
        self.assertTrue(wait_for(lambda: pictures()[-1][0] > count and pictures()[-1][1] == 1, 60),
                        "no new rendering after the preset: " + self.log(p)[-3000:])
        self.assertTrue(self.wait_settled())
        self.keep("otf-rod-only")
        after = self.screen_grey[top:top + height, left:left + width]
        # The graph now holds the trapezoid: its top from 1100 to 1300 lies about 1200's column
        # (340 right of the window's left), where the plot changed, and nowhere near 40's.
        graph_after = self.screen_colour[y:y + 150, x:x + w].astype(int)
        changed = np.abs(graph_after - graph_before).max(axis=2) > 60
        self.assertGreater(changed[63:127, 320:360].sum(), 10, "the preset's line is not drawn at its densities")

        # numpy from the preset's own bytes: of the phantom's tissues only the rod is seen.
        self.assertEqual([opacity_at(ROD_ONLY, v) > 0 for v in (SOFT, SPINE, ROD)], [False, False, True])
        # The probes leave out the patient texts, the buttons and the editor over the pane.
        probed = ~self.text_corners(height, width)
        probed[height - 2 * MARGIN - BUTTON_H:, :] = False
        probed[:, :width // 6] = probed[:, width - width // 6:] = False
        _, (x, y, w, h) = self.editor_geometry(p)
        probed[max(0, y - top):y - top + h, max(0, x - left):x - left + w] = False
        bone = (before > 40) & probed
        ys, xs = np.nonzero(bone)
        rod = np.zeros_like(bone)
        rod[ys, xs] = xs > np.median(xs) + 0.08 * width
        spine = bone & ~rod
        self.assertGreater(spine.sum(), 500)
        self.assertLess((after[spine] > 40).mean(), 0.02, "the spine still shows under the rod's function")
        self.assertGreater((after[rod] > 40).mean(), 0.8, "the rod is gone under its own function")
        self.assertLess((after[probed & ~rod] > 40).mean(), 0.01, "something besides the rod shows")

        # The graph: a click inside the rod's trapezoid (1200 lies 340 right of the window's
        # left, the plot 63 to 127 below its top) selects it; a soft-tissue range typed into
        # the numeric row under the plot (fields 43 apart from 194, 173 below the window's top)
        # and Enter move its points, and the body now hides the spine.
        self.display.tool("xdotool", "mousemove", str(x + 340), str(y + 95), "click", "1")
        soft = (1, 10, 150, 250)
        self.assertGreater(opacity_at(binary_info([[(soft[0], 0), (soft[1], 1), (soft[2], 1), (soft[3], 0)]], []),
                                      SOFT), 0)
        for k, value in enumerate(soft):
            self.display.tool("xdotool", "mousemove", str(x + 194 + 43 * k), str(y + 173), "click", "1")
            self.display.tool("xdotool", "key", "End", *(["BackSpace"] * 6))
            self.display.tool("xdotool", "type", str(value))
        count = pictures()[-1][0]
        self.display.tool("xdotool", "key", "Return")
        self.assertTrue(wait_for(lambda: pictures()[-1][0] > count and pictures()[-1][1] == 1, 60),
                        "no new rendering after the typed range: " + self.log(p)[-3000:])
        self.assertTrue(self.wait_settled())
        self.keep("otf-soft")
        body = self.screen_grey[top:top + height, left:left + width]
        self.assertGreater((body[spine] > 40).mean(), 0.95, "the body does not show over the spine")
        self.assertGreater((body[probed] > 40).mean(), 3 * (after[probed] > 40).mean(), "no body around the rod")

        # Three more lines from the graph's add button (the plus at its bottom right), then the
        # fifth is refused with the information box.
        plus = self.screen_colour[y + 150:y + 195, x + w - 80:x + w].astype(int)
        marks = np.all(plus == (230, 230, 236), axis=2)
        self.assertGreater(marks.sum(), 10, "no add button at the graph's bottom right")
        ys, xs = np.nonzero(marks)
        add = (x + w - 80 + int(xs.min()) + 5, y + 150 + int(np.median(ys)))
        self.keep("otf-before-lines")
        # Clicks in turn 12 pixels apart on the button, so that none pairs with the one before
        # into a double click.
        for k in range(3):
            self.display.tool("xdotool", "mousemove", str(add[0] + (-6 if k % 2 == 0 else 6)), str(add[1]), "click", "1")
        self.keep("otf-four-lines")
        self.assertFalse(self.display.windows("^Information$", p.pid, visible_only=True))
        self.display.tool("xdotool", "mousemove", str(add[0] + 6), str(add[1]), "click", "1")
        self.assertTrue(self.display.answer("^Information$", p.pid), "the fifth line was not refused")
        # A click that comes while the box still stands is refused by its modality.
        self.assertTrue(wait_for(lambda: not self.display.windows("^Information$", p.pid, visible_only=True), 60),
                        "the information box stayed")

        # The gallery closes again from the button.
        self.display.tool("xdotool", "mousemove", str(right + MARGIN + BUTTON_W // 2), str(bottom - BUTTON_H // 2),
                          "click", "1")
        self.assertTrue(wait_for(lambda: self.editor_geometry(p)[1][3] == 200, 20), self.editor_geometry(p))
        # The program ends cleanly with the editor open.
        self.close_within(p, 30)

if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
