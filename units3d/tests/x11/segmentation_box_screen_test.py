"""The segmentation box's object commands reach the 2D pane as a user gives them, in the running
program under Xvfb, on the CT series of the segmentation screen test (two graded balls on its
first image, made at test time by numpy, a DICOMDIR by dcmmkdir). The volume is loaded through
"MPR", then "2D" is chosen again; the toolbox's seed tool shows the tool's window green on both
balls and a seed marks the first blue. The tool information's segmentation box takes the object
out of edit ("Done": the ball is no longer blue). "Protected" from the seeded object's menu turns
that ball red on the pane (the protected bit reloaded into the slice mask) and leaves the other
green; hiding and showing the whole volume's object from its toggle reload the pane's mask (the
program's mask-lock trace) and keep the ball red, as only the protected and the current object
have a colour on a 2D pane; "Unprotected" takes the red away, the window's green coming back.
PELIDOR_SHOTS=<folder> keeps the screenshots."""
import os
import sys
import unittest

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import segmentation_screen_test as seg  # noqa: E402
from x11kit import wait_for  # noqa: E402

# The slice mask's reload as the program's trace writes it.
# The box's "Advanced" button, from its top left.
ADVANCED = (85, 363)
RELOAD = "[SEG_LOCK] CVUIBasicSegmentManager::MaskUpdate = LOCKPOINT!!!"


class SegmentationBoxTest(seg.SegmentationScreenTest):
    # Only this file's case runs here; the helpers are the segmentation test's.
    test_a_seed_on_a_reslice_marks_the_sphere_on_every_cell_through_it = None

    def shares(self, x, y, half=6):
        """The shares of pure red, blue and green pixels around a screen point."""
        area = self.display.root_pixels()[y - half:y + half + 1, x - half:x + half + 1, :3].astype(int)
        pure = lambda c: ((area[..., c] > 215) & (np.delete(area, c, axis=2) < 40).all(axis=2)).mean()
        return {"red": pure(0), "green": pure(1), "blue": pure(2)}

    def reloads(self, p):
        return self.log(p).count(RELOAD)

    def object_menu(self, first, entry):
        """Entry `entry` (from the top) of the object's menu on its toggle."""
        opened = self.click_until(first[0], first[1], 3,
                                  lambda: self.light_face(self.screen_frame(False), first[0], first[1]))
        self.assertTrue(opened, "no object menu")
        # Show, Histogram, Add New, Duplicate, Delete, Rename, Dilate, Erode, Protected.
        self.key(*(["Down"] * entry + ["Return"]))

    def toggle(self, origin, k):
        """Object k's toggle clicked until its face changes with the object: a click that comes
        as the object's menu closes may be lost, and is given again as a user would."""
        face = self.toggle_square(origin, k)
        for _ in range(3):
            self.push((origin[0] + 27 * k + 13, origin[1] + 17))
            if wait_for(lambda: np.abs(self.toggle_square(origin, k) - face).mean() > 8, 20):
                return
        self.fail("object %d's toggle took no click" % k)

    def test_protecting_hiding_and_showing_reach_the_2d_pane(self):
        p, pane = self.open_pane()
        self.choose(p, pane, "MPR")
        cells = self.cells(p, "MPR", 4)
        self.assertIsNotNone(self.shot_when_bright(cells[0]), self.log(p)[-3000:])
        self.choose(p, pane, "2D")
        picture = wait_for(lambda: self.first_image_shown(pane), 60)
        self.assertIsNotNone(picture, self.log(p)[-3000:])
        ball = self.image_point(picture, seg.GROWN)
        self.choose_tool(seg.SEED_BUTTON)
        shown = wait_for(lambda: self.shares(*ball)["green"] > 0.05, 60)
        self.keep("segment-box-window")
        self.assertTrue(shown, "%s %s" % (self.shares(*ball), self.log(p)[-3000:]))
        self.display.tool("xdotool", "mousemove", str(ball[0]), str(ball[1]), "click", "1")
        self.assertTrue(wait_for(lambda: self.shares(*ball)["blue"] > 0.05, 60), self.log(p)[-3000:])
        x, y = seg.TOOLBOX_SPOT
        before = self.screen_before_menu(x, y)
        opened = self.click_until(x, y, 3, lambda: self.menu_opened(self.screen_frame(False), before, x, y))
        self.assertTrue(opened, "no menu over the toolbox: " + self.log(p)[-2000:])
        self.key("Up", "Return")  # "Tool Information", the menu's last entry
        origin = wait_for(self.box_origin, 60)
        self.assertIsNotNone(origin, "no segmentation box: " + self.log(p)[-2000:])
        self.push((origin[0] + 20, origin[1] + 291))  # "Done"
        self.assertTrue(wait_for(lambda: self.toggle_shown(origin, 0), 60), self.log(p)[-2000:])
        self.assertTrue(wait_for(lambda: self.shares(*ball)["blue"] == 0.0, 60), "the object stayed under edit")
        # Object 0 is the whole volume's, object 1 the seeded ball; the volume keeps one object
        # shown, so that the whole volume's is the one hidden and shown again.
        seeded = (origin[0] + 27 + 13, origin[1] + 17)
        other = self.image_point(picture, seg.BOXED)
        steps = (("protected", lambda: self.object_menu(seeded, 9), "red"),
                 ("hidden", lambda: self.toggle(origin, 0), "red"),
                 ("shown", lambda: self.toggle(origin, 0), "red"),
                 ("unprotected", lambda: self.object_menu(seeded, 9), "green"))
        for name, act, colour in steps:
            with self.subTest(name):
                count = self.reloads(p)
                act()
                self.assertTrue(wait_for(lambda: self.reloads(p) > count, 60), "no reload of the slice mask")
                self.assertTrue(wait_for(lambda: self.shares(*ball)[colour] > 0.05, 60),
                                "%s: %s" % (self.shares(*ball), self.log(p)[-2000:]))
                self.keep("segment-box-" + name)
                # The other ball, in the window but no object's, stays green.
                self.assertEqual(self.shares(*other)["red"], 0.0)
                self.assertGreater(self.shares(*other)["green"], 0.05)
                if colour == "green":
                    self.assertEqual(self.shares(*ball)["red"], 0.0)
        self.advanced_dialog_is_the_frames(p, origin, pane)
        self.close_within(p, 30)

    def advanced_dialog_is_the_frames(self, p, origin, pane):
        """The box's "Advanced..." opens the advanced segmentation dialog owned by the viewer
        frame's window (the widest top-level window over the pane): X's WM_TRANSIENT_FOR names
        it, so a window manager keeps the dialog in front of the viewer."""
        centre = (pane[0] + pane[2] // 2, pane[1] + pane[3] // 2)
        connection = self.display.connection()

        def over_pane(top):
            place = connection.attributes(int(top.window))
            return place is not None and place.x <= centre[0] < place.x + place.width and \
                place.y <= centre[1] < place.y + place.height
        frames = sorted((t for t in self.display.top_levels() if t.viewable and over_pane(t)), key=lambda t: -t.width)
        self.assertTrue(frames, "no viewer window over the pane")
        opened = self.click_until(origin[0] + ADVANCED[0], origin[1] + ADVANCED[1], 1,
                                  lambda: self.display.windows("^Advanced segmentation dialog$", p.pid, visible_only=True))
        self.keep("segment-box-advanced")
        self.assertTrue(opened, "no advanced segmentation dialog: " + self.log(p)[-2000:])
        self.assertEqual(self.display.transient_for(opened[0]), frames[0].window)

if __name__ == "__main__":
    unittest.main()
