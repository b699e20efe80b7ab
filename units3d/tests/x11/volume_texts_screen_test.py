"""The patient texts and the capture of the rendering on screen: the CT series of the 3D units'
test chosen as "VR" in the first pane's function-unit list. The texts of the unit's plain layout
stand in the style colour in the top-left, top-right and bottom-left corners the overlay lays
them out in, and not in the bottom right; the toolbox's capture button and a click on the
rendering file it as shown: a colour image that dciodvfy passes, seen from the front with the
head up, without a pixel spacing, whose pixels (pydicom) are the pane as the screen shows it,
texts included. "MIP" is captured the same way, with its plane's pixel spacing. Skips when Xvfb,
xdotool or DCMTK are missing."""
import os
import subprocess
import sys
import unittest

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
# The 3D units' screen test takes the helpers' folder off the command line as it is imported.
import volume_units_screen_test as units  # noqa: E402
import volume_capture_screen_test as capturing  # noqa: E402
from x11kit import wait_for  # noqa: E402

# The text colour of the option set's overlay style (12120) as the viewer starts.
STYLE = (192, 192, 192)
MARGIN = 4
ROWS = 9


class TextsCase(units.VolumeScreenCase):
    captures = capturing.VolumeCaptureTest.captures
    dump = staticmethod(capturing.VolumeCaptureTest.dump)

    @staticmethod
    def styled(part):
        """The pixels that a glyph covers whole: the style colour itself."""
        return np.all(part == np.array(STYLE, dtype=float), axis=-1)

    @staticmethod
    def line_heights(width):
        """Bounds of the overlay's line at that width: the font height (size 16, zoom 1) and
        the 2 pixels between lines, the font's leading at most 4 more."""
        n = int(width / 40.0 + 1.0)
        font = min(n, int((n - 1) * 16 / 15.0))
        return font + 2, font + 6

    def capture_as_shown(self, p, rect):
        """The toolbox's capture button and a click in the middle of the rectangle: the new
        capture's path and pixels once dciodvfy passed it as a colour image of the rectangle,
        seen from the front with the head up (rows to the patient's left, columns down)."""
        left, top, width, height = rect
        before = self.captures(p)
        self.choose_tool(capturing.CAPTURE)
        self.display.tool("xdotool", "mousemove", str(left + width // 2), str(top + height // 2), "click", "1")
        made = wait_for(lambda: [c for c in self.captures(p) if c not in before], 60)
        self.assertTrue(made, self.log(p)[-3000:])
        path = made[0]
        report = subprocess.run(["dciodvfy", path], capture_output=True, text=True)
        self.assertNotIn("Error", report.stdout + report.stderr)
        self.assertEqual((self.dump(path, "0028,0002"), self.dump(path, "0028,0004")), ("3", "RGB"))
        self.assertEqual((self.dump(path, "0028,0011"), self.dump(path, "0028,0010")), (str(width), str(height)))
        orientation = [float(v) for v in self.dump(path, "0020,0037").split("\\")]
        np.testing.assert_allclose(orientation, [1, 0, 0, 0, 0, -1], atol=1e-6)
        import pydicom
        return path, pydicom.dcmread(path).pixel_array.astype(float)



class VolumeTextsTest(TextsCase):
    def test_the_rendering_then_the_projection_in_one_pane(self):
        """One start: the units chosen one after the other in the first pane, the rendering
        first (its pictures are the first the run traces)."""
        p, pane = self.open_pane()
        self.check_the_rendering_shows_its_texts_in_the_corners_and_captures_as_shown(p, pane)
        self.check_the_projection_captures_as_shown_with_its_plane_spacing(p, pane)
        self.close(p)

    def check_the_projection_captures_as_shown_with_its_plane_spacing(self, p, pane):
        self.choose(p, pane, "MIP")
        self.assertTrue(self.loading_message_gone(p), self.log(p)[-3000:])
        left, top, width, height, plane = self.cells(p, "MIP", 1)[4]
        self.assertIsNotNone(self.shot_when_bright((left, top, width, height, plane)))
        self.assertTrue(self.wait_settled())
        picture = self.screen_colour[top:top + height, left:left + width]
        self.assertGreater(self.styled(picture[:height // 3]).sum(), 10, "no texts over the projection")
        path, pixels = self.capture_as_shown(p, (left, top, width, height))
        # The projection is drawn a picture pixel to a screen pixel.
        self.assertEqual(plane["size"], (width, height))
        self.assertEqual(self.dump(path, "0028,0030"), "%f\\%f" % (plane["mm"], plane["mm"]))
        self.assertLessEqual(np.percentile(np.abs(pixels - picture), 99), 2, "the capture is not the cell as shown")

    def check_the_rendering_shows_its_texts_in_the_corners_and_captures_as_shown(self, p, pane):
        self.choose(p, pane, "VR")
        self.assertTrue(wait_for(lambda: any(r == "1" for _, r in units.PICTURE.findall(self.log(p))), 120),
                        self.log(p)[-3000:])
        self.assertTrue(self.loading_message_gone(p), self.log(p)[-3000:])
        # The rendering fills the pane.
        left, top, width, height = pane

        def shown():
            shot = self.screen_colour[top:top + height, left:left + width]
            return (shot,) if self.styled(shot[:height // 3]).sum() > 20 else None
        found = wait_for(shown, 60)
        self.assertIsNotNone(found, "no texts over the rendering")
        self.assertTrue(self.wait_settled())
        self.keep("vr-texts")
        picture = self.screen_colour[top:top + height, left:left + width]
        text = self.styled(picture)
        # The 3D overlays' white letters are smoothed through the style's grey at their edges.
        text[self.overlay_regions(height, width)] = False
        low, high = self.line_heights(width)
        # Top left and top right: the rows from 4 pixels down, the right ones against the
        # right edge; bottom left: the nine rows stacked up from 4 pixels above the bottom,
        # the layout's first two rows at the top of the stack.
        band = text[MARGIN:MARGIN + 4 * high]
        self.assertGreater(band[:, :width // 3].sum(), 10, "top left")
        self.assertGreater(band[:, -width // 3:].sum(), 10, "top right")
        stack = text[height - MARGIN - ROWS * high:height - MARGIN - (ROWS - 2) * low, :width // 3]
        self.assertGreater(stack.sum(), 10, "bottom left")
        self.assertEqual(text[:MARGIN].sum() + text[:, :MARGIN - 1].sum(), 0, "texts within the margin")
        # The layout has no bottom-right corner.
        self.assertEqual(text[height - height // 3:, width // 2:].sum(), 0, "texts in the bottom right")

        path, pixels = self.capture_as_shown(p, pane)
        self.assertEqual(self.dump(path, "0028,0030"), "", "a perspective rendering has no one pixel spacing")
        self.assertLessEqual(np.percentile(np.abs(pixels - picture), 99), 2, "the capture is not the pane as shown")


def slots(entries):
    """A corner's text in the settings' form: the given slots (index -> tag, prefix) among 27."""
    return "".join("%d;;;%s;;;;0;0/" % entries[i] if i in entries else "0;;;;;;;0;0/" for i in range(27))


class VolumeLayoutTest(TextsCase):
    """The rendering's texts laid out by the "VR" section of the viewer settings, as the 2D
    views' come from theirs: the patient ID alone in the top-left corner's first row, the
    patient name in the bottom-left corner's last row, the top right empty."""
    LAYOUT = ("<VR><dicom_display_v1><DEFAULT><DEFAULT><dicom_lt>%s</dicom_lt><dicom_rt>%s</dicom_rt>"
              "<dicom_lb>%s</dicom_lb></DEFAULT></DEFAULT></dicom_display_v1></VR>"
              % (slots({0: (0x00100020, "ID ")}), slots({}), slots({24: (0x00100010, "")})))

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        units.screens.write_profile(cls.medium, general=cls.LAYOUT)

    def test_the_settings_lay_out_the_rendering_texts(self):
        p, pane = self.open_pane()
        self.choose(p, pane, "VR")
        self.assertTrue(wait_for(lambda: any(r == "1" for _, r in units.PICTURE.findall(self.log(p))), 120),
                        self.log(p)[-3000:])
        self.assertTrue(self.loading_message_gone(p), self.log(p)[-3000:])
        left, top, width, height = pane
        low, high = self.line_heights(width)
        found = wait_for(lambda: self.styled(self.screen_colour[top:top + MARGIN + high, left:left + width // 3]).sum() > 10,
                         60)
        self.assertTrue(found, "no patient ID in the top left")
        self.assertTrue(self.wait_settled())
        self.keep("vr-layout")
        shown = self.styled(self.screen_colour[top:top + height, left:left + width])
        # The bottom row stands under the view texts' lines, which leave most of its grey.
        self.assertGreater(shown[height - MARGIN - high:height - MARGIN + 1, :width // 3].sum(), 10, "bottom row")
        text = shown & ~self.overlay_regions(height, width)
        # Beside the rendering in the middle: no other row on the left, nothing in the right corners.
        # The orientation preset row's letters stand in the middle of the bottom edge.
        text[self.preset_row((top + height, left + width), pane)[top:, left:]] = 0
        self.assertEqual(text[MARGIN + high:height - MARGIN - high, :width // 3].sum(), 0, "texts in other rows")
        self.assertEqual(text[:MARGIN + high, width // 3:].sum() + text[height - MARGIN - high:, width // 3:].sum(), 0,
                         "texts right of the left corners")
        self.close(p)


if __name__ == "__main__":
    if not units.screens.PROGRAM:
        sys.exit("usage: volume_texts_screen_test.py <x11 helpers> <Pelidor>")
    unittest.main()
