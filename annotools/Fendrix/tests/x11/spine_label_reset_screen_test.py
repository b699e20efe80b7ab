"""A view's reset draws the spine labels placed on it again where the image puts them, on a
1280 x 1024 and on a 1024 x 768 screen under Xvfb, one start each, on the clinical lines' CR study
(made at test time by numpy and dcmmkdir): the more-tools dialog's "Spine Labels" shows the
"Spine Label" panel, which the test drags by its caption off the toolbox into the screen's bottom
right corner; a click on the picture places a label there (its white text about the click); the
toolbox's flip takes it away from there with the image; the toolbox's reset button, its question
answered OK, turns the image back and draws the label again where it was placed, as it was drawn.
The more-tools dialog and its buttons are found from the window system and the dialog's layout,
the picture from the pane the screen shows, the toolbox's buttons where its layout puts them at
each size. PELIDOR_SHOTS=<folder> keeps the screenshots to look at."""
import os
import shutil
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.normpath(os.path.join(HERE, "..", "..", "..", "..", "viewer", "workflow", "tests", "x11")))

import clinical_dialogs_tour_screen_test as clinical_tour  # noqa: E402
import clinical_lines_screen_test as clinical  # noqa: E402
import clinical_medium  # noqa: E402
import viewer_dialogs_tour_screen_test as tour  # noqa: E402
import pelidor_screen_test as screen  # noqa: E402  takes the program from the command line
from x11kit import XDisplay, wait_for, wait_still  # noqa: E402

# The toolbox's flip left to right, by the screen's height: two rows above the reset button.
FLIP = {1024: (69, 373), 768: (69, 363)}


class SpineLabelResetTest(tour.ViewerDialogsTourTest):
    WIDTH, HEIGHT = 1280, 1024

    picture_now = clinical.ClinicalLinesScreenTest.picture_now
    picture_in = clinical.ClinicalLinesScreenTest.picture_in
    move = clinical.ClinicalLinesScreenTest.move

    @classmethod
    def setUpClass(cls):
        for name in ("import", "dcmmkdir", "xdotool"):
            if not shutil.which(name):
                raise unittest.SkipTest(name + " missing")
        cls.display = XDisplay(screens=cls.SCREENS)
        cls.folder = tempfile.mkdtemp(prefix="pelidor-spine-reset-")
        cls.medium, cls.files = clinical_medium.make_medium(cls.folder)
        screen.write_profile(cls.medium, overlay=True)
        cls.renders = {}

    # Only this file's test runs here; the helpers are the viewer tour's.
    test_the_exams_dialogs_lie_within_the_screen_and_close_by_escape = None

    def label_about(self, point):
        """The white of a label's text about the point, on the dark film."""
        area = self.display.root_pixels()[point[1] - 20:point[1] + 20, point[0] - 40:point[0] + 40, :3]
        return int(clinical.white(area.astype(float)).sum())

    def move_aside(self, window):
        """The panel dragged by its caption to the screen's bottom right corner, as a user would
        to reach the toolbox it opens over and to see the picture's upper part."""
        x, y, w, h = self.geometry(window)
        grip = (x + 40, y + 8)
        goal = (self.WIDTH - 300 + 40, self.HEIGHT - h - 10 + 8)
        self.display.tool("xdotool", "mousemove", str(grip[0]), str(grip[1]), "mousedown", "1")
        for k in range(1, 9):
            self.display.tool("xdotool", "mousemove", str(grip[0] + (goal[0] - grip[0]) * k // 8),
                              str(grip[1] + (goal[1] - grip[1]) * k // 8))
            self.programs_caught_up()
        self.display.tool("xdotool", "mouseup", "1")
        self.assertTrue(wait_for(lambda: self.geometry(window)[0] >= self.WIDTH - 320, 30),
                        "the panel stayed at %s" % (self.geometry(window),))
        self.wait_settled(30)

    def place_label(self, p, picture, point):
        """A click at the point with the labels' tool: the label's white about it, once it stands."""
        self.move((point[0] + 1, point[1]))
        self.display.tool("xdotool", "mousemove", str(point[0]), str(point[1]), "click", "1")
        self.move((picture[0] + 10, picture[1] + picture[3] - 10))
        self.assertTrue(wait_for(lambda: self.label_about(point) > 20, 60),
                        "no label at the click\n" + self.home.output(p)[-3000:])
        return wait_still(lambda: self.label_mask(point), 30)

    def label_mask(self, point):
        area = self.display.root_pixels()[point[1] - 20:point[1] + 20, point[0] - 40:point[0] + 40, :3]
        return clinical.white(area.astype(float))

    def test_a_reset_draws_the_labels_again_where_the_image_puts_them(self):
        p = self.start_and_open_first_row()
        left, top = self.standing_panes(1, 1)[0][:2]
        picture = self.picture_in((left, top, self.WIDTH - left, self.HEIGHT - top))
        self.assertIsNotNone(picture, self.home.output(p)[-3000:])
        self.take_more_tool(p, clinical_tour.SPINE_LABELS)
        self.move_aside(self.titled(p, "Spine Label", "the spine labels tool"))
        point = (picture[0] + picture[2] // 3, picture[1] + picture[3] // 5)
        self.assertEqual(self.label_about(point), 0, "white at %s before any label" % (point,))
        placed = self.place_label(p, picture, point)
        self.assertIsNotNone(placed, "the label never stood still")
        self.keep("spine-reset-label-%d" % self.HEIGHT)
        # Flipped left to right, the image takes the label along, away from the click.
        self.choose_tool(FLIP[self.HEIGHT])
        self.move((picture[0] + 10, picture[1] + picture[3] - 10))
        self.assertTrue(wait_for(lambda: self.label_about(point) == 0, 60),
                        "the label did not follow the flip\n" + self.home.output(p)[-3000:])
        self.wait_settled(30)
        self.keep("spine-reset-flipped-%d" % self.HEIGHT)
        reset = tour.RESET[self.HEIGHT]
        self.assertTrue(self.click_until(reset[0], reset[1], 1,
                                         lambda: self.display.windows("^Reset$", p.pid, visible_only=True)),
                        "the reset button asked nothing\n" + self.home.output(p)[-3000:])
        self.assertTrue(self.display.answer("^Reset$", p.pid), "the reset question stayed")
        self.move((picture[0] + 10, picture[1] + picture[3] - 10))
        # The image stands as it did: the label is drawn again where it was placed, as it was.
        self.assertTrue(wait_for(lambda: int((self.label_mask(point) != placed).sum()) <= 3, 60),
                        "the label was not drawn again at its place after the reset\n" + self.home.output(p)[-3000:])
        self.keep("spine-reset-done-%d" % self.HEIGHT)
        self.close(p)


class SpineLabelResetSmallScreenTest(SpineLabelResetTest):
    WIDTH, HEIGHT = 1024, 768
    SCREENS = ("1024x768x24",)


if __name__ == "__main__":
    if not screen.PROGRAM:
        sys.exit("usage: spine_label_reset_screen_test.py <Pelidor>")
    unittest.main()
