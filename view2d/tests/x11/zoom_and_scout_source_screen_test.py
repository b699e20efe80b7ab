"""A zoom and the scout source while a series is paged, on the study of the scout-line test (a
coronal reformat of pixels 1.5 mm high and 0.8 mm wide as the localizer, 30 axial slices in its
frame of reference, 30 more in another), opened from its disc. A zoom set on the axial pane from
the pane menu's "Zoom Factor" (50 %) and one set by a drag of the zoom tool hold while the pane is
paged by the wheel and by keys, the picture the size it was zoomed to. With the cross-link on, the
scout lines come from the pane the user pages, by the wheel or by keys alike: the axial pane's
slice draws its line on the localizer, the pane of the other frame of reference paged by keys
(the pointer resting on it, no click) draws none, and the axial pane clicked and paged by keys
brings its line back. The dashed scout frame marks the pane the lines come from and stays there
after a zoom from another pane's menu. PELIDOR_SHOTS=
<folder> keeps the screenshots."""
import os
import sys
import unittest

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
# Takes the screen helpers' folder and the program from the command line.
import scout_line_screen_test as scout  # noqa: E402
import pelidor_screen_test as screen  # noqa: E402
from x11kit import wait_for  # noqa: E402

# The cross-link's dashed frame (property cross_outline_color, red by default).
FRAME_ROWS = 3


class ZoomPagingScreenTest(scout.ReformatScoutLineTest):
    test_lines_lie_on_the_slices_planes_at_every_zoom = None

    def picture_width(self, pane):
        """The width of the picture across the pane's middle row (its grey columns, the scale bar
        at the right edge left out); None on a black row."""
        left, top, width, height = pane
        row = self.screen_frame(False)[top + height // 2, left + 8:left + width - 40]
        found = np.nonzero(np.asarray(row) > 8)[0]
        return None if found.size == 0 else int(found.max() - found.min() + 1)

    def picture_grey(self, pane):
        """The mean grey of the pane's middle, where each slice is its own grey."""
        left, top, width, height = pane
        return float(np.asarray(self.screen_frame(False)[top + height // 2 - 20:top + height // 2 + 20,
                                                          left + width // 2 - 20:left + width // 2 + 20]).mean())

    def assert_paged_at(self, pane, width, page, what):
        """A page (a callable) turned in the pane: the picture changes to another slice and stays
        `width` wide."""
        before = self.picture_grey(pane)
        page()
        changed = wait_for(lambda: abs(self.picture_grey(pane) - before) > 4, 30)
        self.assertTrue(self.wait_settled())
        self.keep("paged-" + what)
        self.assertTrue(changed, "%s: the pane was not paged" % what)
        shown = self.picture_width(pane)
        self.assertIsNotNone(shown, what)
        self.assertLessEqual(abs(shown - width), 1, "%s: the picture is %s wide, zoomed to %s" % (what, shown, width))

    def keys_over(self, pane, *names):
        x, y = pane[0] + pane[2] // 2, pane[1] + pane[3] // 2
        self.display.tool("xdotool", "mousemove", str(x), str(y), "sleep", "0.2", "mousemove", str(x + 2), str(y + 1))
        self.key(*names)

    def test_a_zoom_holds_while_the_series_is_paged(self):
        p = self.open_study()
        self.first_pane_painted(p)
        self.pane_showing(p, 1, 2, 1)
        axial = self.settled_panes(p)[1]
        fitted = wait_for(lambda: self.picture_width(axial), 60)
        self.assertTrue(fitted, "no picture in the axial pane")
        # 50 % from the pane menu: 128 of the slice's 256 columns.
        self.zoom_from_menu(axial, 3)
        self.assertTrue(wait_for(lambda: self.picture_width(axial) in (127, 128, 129), 30),
                        "not at 50 %%: %s wide" % self.picture_width(axial))
        self.assertTrue(self.wait_settled())
        width = self.picture_width(axial)
        self.assert_paged_at(axial, width, lambda: self.wheel(axial, "5", 3), "wheel at 50 %")
        self.assert_paged_at(axial, width, lambda: self.keys_over(axial, "Down", "Down"), "keys at 50 %")
        # The zoom tool from the pane menu (the entry above "Zoom Factor"), dragged upwards.
        at = (axial[0] + 40, axial[1] + axial[3] - 60)
        before = self.screen_before_menu(*at)
        self.assertTrue(self.click_until(at[0], at[1], 3, lambda: self.menu_opened(self.screen_frame(False), before, *at)))
        self.key(*(["Up"] * 19), "Return")
        middle = (axial[0] + axial[2] // 2, axial[1] + axial[3] // 2)
        self.drag("1", middle, [(0, -8)] * 6)
        self.assertTrue(wait_for(lambda: (self.picture_width(axial) or width) > width + 8, 30),
                        "the zoom tool's drag changed no zoom: %s wide" % self.picture_width(axial))
        self.assertTrue(self.wait_settled())
        width = self.picture_width(axial)
        self.keep("zoom-tool")
        self.assert_paged_at(axial, width, lambda: self.wheel(axial, "5", 3), "wheel after the zoom tool")
        self.assert_paged_at(axial, width, lambda: self.keys_over(axial, "Up", "Up", "Up"), "keys after the zoom tool")
        self.close(p)


def dashed_frame(shot, pane):
    """Whether the pane's top rows carry the scout frame's red dashes."""
    left, top, width, _ = pane
    strip = shot[top:top + FRAME_ROWS, left + 10:left + width - 10]
    return scout.red(strip).any(axis=0).mean() > 0.2


class ScoutSourceScreenTest(scout.ScoutLineScreenTest):
    test_wheel_steps_in_the_axial_pane_move_the_line_on_the_localizer = None

    def page_by_keys(self, pane, *names):
        """Keys given with the pointer resting on the pane (moved there as a hand does), no click."""
        x, y = pane[0] + pane[2] // 2, pane[1] + pane[3] // 2
        self.display.tool("xdotool", "mousemove", str(x), str(y), "sleep", "0.2", "mousemove", str(x + 3), str(y + 2))
        self.key(*names)

    def framed(self, pane):
        return dashed_frame(self.colour_shot(), pane)

    def test_the_paged_pane_is_the_scout_source_by_wheel_and_keys(self):
        p = self.open_study()
        self.first_pane_showing(p, 1, 1)
        panes = self.settled_panes(p)
        localizer, axial, other = panes[0], panes[1], panes[2]
        self.assertIsNotNone(self.wait_for_image(axial, 2, 1), self.home.output(p)[-3000:])
        self.assertIsNotNone(self.wait_for_image(other, 3, 1), self.home.output(p)[-3000:])
        panes = self.cross_link(p)
        localizer, axial, other = panes[0], panes[1], panes[2]
        # The wheel on the axial pane: its slice's line on the localizer, the frame on the pane.
        self.wheel(axial, "5", 2)
        self.assertTrue(wait_for(lambda: self.line_on(localizer), 60), "no line after wheel steps in the axial pane")
        self.assertTrue(wait_for(lambda: self.framed(axial), 30), "no scout frame on the wheeled axial pane")
        self.keep("source-wheel")
        # Keys with the pointer resting on the other frame's pane: it is paged and is the source.
        self.page_by_keys(other, "Down", "Down")
        self.assertTrue(wait_for(lambda: self.line_on(localizer) is None, 30),
                        "the line stayed after keys paged the other frame's pane")
        self.assertTrue(wait_for(lambda: self.framed(other) and not self.framed(axial), 30),
                        "the scout frame is not on the pane the keys paged")
        self.keep("source-keys-other")
        # Keys with the pointer back on the axial pane, after a click there: it is paged and is
        # the source again, its line on the localizer and the frame on it.
        middle = (axial[0] + axial[2] // 2, axial[1] + axial[3] // 2)
        self.display.tool("xdotool", "mousemove", str(middle[0]), str(middle[1]), "click", "1")
        self.assertTrue(self.wait_settled())
        number = wait_for(lambda: self.shown_slice(axial), 20)
        self.assertIsNotNone(number, "the axial pane shows none of its slices")
        self.page_by_keys(axial, "Down", "Down")
        self.assertTrue(wait_for(lambda: (self.shown_slice(axial) or number) != number, 30),
                        "keys did not page the axial pane")
        self.assertTrue(wait_for(lambda: self.line_on(localizer), 30),
                        "keys paged the clicked axial pane, the line stayed away")
        self.assertTrue(wait_for(lambda: self.framed(axial) and not self.framed(other), 30),
                        "the scout frame is not on the clicked pane the keys paged")
        # With the pointer back on the axial pane, keys page it and its lines follow.
        self.page_by_keys(axial, "Down")
        self.assertTrue(wait_for(lambda: self.line_on(localizer), 30), "no line after keys on the axial pane")
        self.keep("source-keys-axial")
        # A zoom from the localizer's menu (the pane's first entry, 50 %) frames no second pane
        # and moves no source: the axial slice's line stays on the zoomed localizer.
        at = (localizer[0] + 40, localizer[1] + localizer[3] - 60)
        before = self.screen_before_menu(*at)
        self.assertTrue(self.click_until(at[0], at[1], 3, lambda: self.menu_opened(self.screen_frame(False), before, *at)))
        self.key(*(["Up"] * 18), "Right", "Down", "Return")
        self.assertTrue(self.wait_settled())
        self.keep("source-after-zoom")
        named = (("localizer", localizer), ("axial", axial), ("other", other))
        self.assertEqual([name for name, pane in named if self.framed(pane)], ["axial"],
                         "the scout frame after a zoom in the localizer's pane")
        self.assertTrue(self.line_on(localizer), "the axial pane's line went with a zoom in another pane")
        self.close(p)


if __name__ == "__main__":
    if not screen.PROGRAM:
        sys.exit("usage: zoom_and_scout_source_screen_test.py <x11 helpers> <Pelidor>")
    unittest.main()
