"""Sculpting on the VR unit: the CT series of the units' test, "VR" chosen in the first pane's
function-unit list, B picks the rectangle sculpt tool, a left drag lays its green outline, the
pointer inside hatches the inside, and a right click cuts it away through the whole depth. The
rendering must then have lost exactly the drawn region: numpy's account of the cut, the picture
before with the pixels whose rays pass through the rectangle (the cut follows every ray to the
eye, so its projection is the rectangle itself) turned to the background, equals the new
picture at probes inside and outside it; U undoes the cut and the picture comes back, and a
second U leaves it so. A closed freehand stroke (H) cuts its inside the same way, and the
excavating circle (J) and square (K) dragged over the spine and a freehand line (M) dig the bone
under them through the depth; U undoes each cut before the next, all in one start. Then the
objects: O opens their menu (driven by its keys), a new object (shown alone), a cut that takes
only it, the first shown again (the picture as before the cut), and the second coloured
red: the bone outside the rectangle turns red, inside it stays the first object's grey; "Bone"
gives the second object the rendering's colours back. Skips
when Xvfb, xdotool or DCMTK are missing."""
import os
import re
import sys
import unittest

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from volume_units_screen_test import PICTURE, VolumeScreenCase, screens  # noqa: E402
from volume_tools_screen_test import NO_VR_TEXTS  # noqa: E402
from x11kit import wait_for  # noqa: E402

TOOL = re.compile(r"units3d tool (\d+)")
OBJECTS = re.compile(r"units3d objects (\d+) (\d+)")
MENU = "units3d objects menu"
UNDO = "units3d sculpt undo"
NOTHING_TO_UNDO = "units3d sculpt nothing to undo"
OUTLINE = (0, 255, 0)
HATCH = (0, 100, 50)
HOVER = (255, 80, 255)
# Probes this far from the drawn edges: rays there meet only voxels on one side of the cut.
MARGIN = 3


def of_colour(shot, colour):
    return np.all(shot == np.array(colour, dtype=float), axis=2)


class VolumeSculptTest(VolumeScreenCase):
    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        # No patient texts over the rendering: the probes read the volume alone.
        screens.write_profile(cls.medium, general=NO_VR_TEXTS)

    def pictures(self, p):
        return [(int(n), int(r)) for n, r in PICTURE.findall(self.log(p))]

    def rendered(self, p, after=0):
        self.assertTrue(wait_for(lambda: any(n > after and r == 1 for n, r in self.pictures(p)), 120),
                        self.log(p)[-3000:])
        self.assertTrue(self.wait_settled())

    def view(self, p, pane):
        """The VR unit shown and its first refined picture on the screen."""
        self.choose(p, pane, "VR")
        self.rendered(p)
        self.assertTrue(self.loading_message_gone(p), self.log(p)[-3000:])

    def rectangle_over_bone(self, pane, shot):
        """A rectangle over the spine's middle, with part of the bone outside it."""
        left, top, width, height = pane
        bone = (shot[top:top + height, left:left + width].min(axis=2) > 40) & ~self.overlay_regions(height, width)
        ys, xs = np.nonzero(bone)
        self.assertGreater(len(xs), 500, "no bone rendered")
        cx, cy = left + int(np.median(xs)), top + int(np.median(ys))
        return cx - 30, cy - 45, cx + 22, cy + 35

    def cut(self, p, rectangle):
        """B, the rectangle dragged out, the pointer inside it and the right button; the refined
        picture after the cut on the screen, the pointer off the pane."""
        x0, y0, x1, y1 = rectangle
        cx, cy = (x0 + x1) // 2, (y0 + y1) // 2
        self.display.tool("xdotool", "mousemove", str(x0 - 20), str(y0 - 20))
        runs = TOOL.findall(self.log(p)).count("10303")
        self.key("b")
        self.assertTrue(wait_for(lambda: TOOL.findall(self.log(p)).count("10303") > runs), self.log(p)[-3000:])
        self.display.tool("xdotool", "mousemove", str(x0), str(y0), "mousedown", "1")
        for k in range(1, 9):
            self.display.tool("xdotool", "mousemove", str(x0 + (x1 - x0) * k // 8), str(y0 + (y1 - y0) * k // 8))
        self.display.tool("xdotool", "mouseup", "1")
        self.display.tool("xdotool", "mousemove", str(cx - 2), str(cy))
        self.display.tool("xdotool", "mousemove", str(cx), str(cy))
        self.assertTrue(wait_for(lambda: of_colour(self.screen_colour[y0:y1, x0:x1], HATCH).sum() > 50, 20),
                        "the inside is not hatched")
        last = self.pictures(p)[-1][0]
        self.display.tool("xdotool", "click", "3")
        self.rendered(p, last)
        self.key("b")  # back to the pointer
        self.off_pane(p)

    def off_pane(self, p):
        left, top, width, _ = self.pane
        self.display.tool("xdotool", "mousemove", str(left + width + 30), str(top + 10))
        self.assertTrue(self.wait_settled())

    def menu(self, p, *keys):
        """O over the pane's empty corner opens the objects' menu; the keys choose in it."""
        left, top, _, _ = self.pane
        x, y = left + 20, top + 20
        self.display.tool("xdotool", "mousemove", str(x), str(y))
        menus = self.log(p).count(MENU)
        self.key("o")
        self.assertTrue(wait_for(lambda: self.log(p).count(MENU) > menus), self.log(p)[-3000:])
        self.assertTrue(wait_for(lambda: self.light_face(self.screen_frame(False), x, y), 20), "no menu at the pointer")
        self.display.tool("xdotool", "key", *keys)

    def as_before(self, before, area):
        back = np.abs(self.screen_colour[area].astype(float) - before[area].astype(float)).max(axis=2)
        return np.percentile(back, 99.9) <= 2

    def objects(self, p):
        found = OBJECTS.findall(self.log(p))
        return (int(found[-1][0]), int(found[-1][1])) if found else None

    def undo(self, p, before, what, tool=None):
        """Over the pane's empty corner, the tool's key (back to the pointer) and U undo the last
        cut: the picture before it comes back."""
        left, top, width, height = self.pane
        last = self.pictures(p)[-1][0]
        undone = self.log(p).count(UNDO)
        self.display.tool("xdotool", "mousemove", str(left + 20), str(top + 20))
        if tool:
            self.key(tool)
        self.key("u")
        self.assertTrue(wait_for(lambda: self.log(p).count(UNDO) > undone), self.log(p)[-3000:])
        self.rendered(p, last)
        self.off_pane(p)
        whole = (slice(top + 2, top + height - 2), slice(left + 2, left + width - 2))
        self.assertTrue(wait_for(lambda: self.as_before(before, whole), 30), "undo did not bring back %s" % what)

    def test_each_cut_undone_then_the_objects_in_one_start(self):
        """One start: the rectangle, the excavating shapes, the closed outline and the line each
        cut and undone (the picture before comes back), then the objects."""
        p, pane = self.open_pane()
        self.pane = pane
        self.view(p, pane)
        self.check_a_rectangle_cut_removes_exactly_the_drawn_region_and_undo_brings_it_back(p, pane)
        self.check_the_excavating_circle_and_square_dig_the_bone_under_them_through_the_depth(p, pane)
        self.check_a_closed_freehand_outline_cuts_its_inside(p, pane)
        self.check_a_freehand_line_cuts_through_the_depth_along_the_rays_under_it(p, pane)
        self.check_objects_are_listed_shown_hidden_and_coloured(p, pane)
        self.close_within(p, 60)

    def check_objects_are_listed_shown_hidden_and_coloured(self, p, pane):
        before = self.colour_shot()
        rectangle = self.rectangle_over_bone(pane, before)
        x0, y0, x1, y1 = rectangle

        # A second object over the whole volume; it is the one shown, the first is hidden.
        last = self.pictures(p)[-1][0]
        self.menu(p, "Down", "Down", "Return")
        self.assertTrue(wait_for(lambda: self.objects(p) == (2, 2)), self.log(p)[-3000:])
        self.rendered(p, last)

        # The cut takes the second object only; with the first hidden the rectangle is empty.
        self.cut(p, rectangle)
        self.keep("objects-cut")
        inner = (slice(y0 + MARGIN, y1 - MARGIN), slice(x0 + MARGIN, x1 - MARGIN))
        self.assertGreater((before[inner].min(axis=2) > 40).sum(), 800)
        # A refined pass of the picture before the cut may still land after it on a loaded
        # machine: the picture that counts is the one the screen comes to.
        self.assertTrue(wait_for(lambda: self.screen_colour[inner].max() <= 2, 30), "bone left inside the cut")

        # The first object shown again fills the rectangle: the picture before the cut.
        last = self.pictures(p)[-1][0]
        self.menu(p, "Down", "Return")
        self.assertTrue(wait_for(lambda: self.objects(p) == (2, 3)), self.log(p)[-3000:])
        self.rendered(p, last)
        self.off_pane(p)
        left, top, width, height = pane
        whole = (slice(top + 2, top + height - 2), slice(left + 2, left + width - 2))
        # On a loaded machine a refined pass of the state before may still land after the
        # change: the picture that counts is the one the screen comes to.
        self.assertTrue(wait_for(lambda: self.as_before(before, whole), 30), "the first object does not fill the cut")
        self.keep("objects-shown")

        # The second object red: outside the rectangle its colour shows over the first object;
        # inside, where only the first is left, the bone keeps its grey.
        last = self.pictures(p)[-1][0]
        self.menu(p, "Down", "Down", "Down", "Down", "Down", "Right", "Down", "Return")
        self.assertTrue(wait_for(lambda: "units3d object colour 1 Red" in self.log(p)), self.log(p)[-3000:])
        self.rendered(p, last)
        self.off_pane(p)
        red = self.colour_shot().astype(float)
        self.keep("objects-red")
        grey = before.astype(float)
        bone = (grey.min(axis=2) > 60) & ~self.preset_row(grey.shape, pane)
        left, top, width, height = pane
        bone[top:top + height, left:left + width] &= ~self.overlay_regions(height, width)
        outer = np.zeros(bone.shape, dtype=bool)
        outer[whole] = True
        outer[y0 - MARGIN:y1 + MARGIN, x0 - MARGIN:x1 + MARGIN] = False
        inside = np.zeros(bone.shape, dtype=bool)
        inside[inner] = True
        reddish = red[..., 0] - red[..., 1] > 40
        self.assertGreater(reddish[outer & bone].mean(), 0.9, "the second object is not red outside the cut")
        kept = np.abs(red - grey).max(axis=2)[inside & bone]
        self.assertLessEqual(np.percentile(kept, 99), 2, "the first object's grey changed inside the cut")

        # "Bone" gives the second object the rendering's colours again: the picture before.
        last = self.pictures(p)[-1][0]
        self.menu(p, "Down", "Down", "Down", "Down", "Down", "Right", "Return")
        self.assertTrue(wait_for(lambda: "units3d object colour 1 Bone" in self.log(p)), self.log(p)[-3000:])
        self.rendered(p, last)
        self.off_pane(p)
        self.assertTrue(wait_for(lambda: self.as_before(before, whole), 30),
                        "the second object did not take the bone's colours")
        self.keep("objects-bone")

    def check_a_closed_freehand_outline_cuts_its_inside(self, p, pane):
        before = self.colour_shot()
        x0, y0, x1, y1 = self.rectangle_over_bone(pane, before)
        cx, cy = (x0 + x1) // 2, (y0 + y1) // 2
        self.display.tool("xdotool", "mousemove", str(x0 - 20), str(y0 - 20))
        runs = TOOL.findall(self.log(p)).count("10302")
        self.key("h")
        self.assertTrue(wait_for(lambda: TOOL.findall(self.log(p)).count("10302") > runs), self.log(p)[-3000:])
        # A stroke round an ellipse back to its start closes the outline.
        rx, ry = 28, 38
        stroke = [(int(round(cx + rx * np.cos(a))), int(round(cy + ry * np.sin(a))))
                  for a in np.linspace(0, 2 * np.pi, 41)]
        self.display.tool("xdotool", "mousemove", str(stroke[0][0]), str(stroke[0][1]), "mousedown", "1")
        # Each move waits until the outline reaches it, as a slow build keeps only the last move
        # of a burst and the outline's chords would cut inside the ellipse.
        drawn = self.colour_shot().astype(int)

        def reached(x, y):
            near = (slice(y - 2, y + 3), slice(x - 2, x + 3))
            return np.abs(self.screen_colour[near].astype(int) - drawn[near]).sum(axis=2).max() > 90
        for x, y in stroke[1:]:
            self.display.tool("xdotool", "mousemove", str(x), str(y))
            wait_for(lambda: reached(x, y), 3)
        self.display.tool("xdotool", "mouseup", "1")
        self.display.tool("xdotool", "mousemove", str(cx - 2), str(cy))
        self.display.tool("xdotool", "mousemove", str(cx), str(cy))
        self.assertTrue(wait_for(lambda: of_colour(self.screen_colour[y0:y1, x0:x1], HATCH).sum() > 50, 30),
                        "the inside is not hatched")
        last = self.pictures(p)[-1][0]
        self.display.tool("xdotool", "click", "3")
        self.rendered(p, last)
        self.off_pane(p)
        after = self.colour_shot()
        self.keep("freehand-cut")
        # numpy's account: the pixels inside the stroke's ellipse go, those outside stay. A slow
        # build merges moves, so the stroke's chords may cut a little inside the ellipse: the
        # probes keep twice the rectangle's margin.
        yy, xx = np.mgrid[0:before.shape[0], 0:before.shape[1]]
        radius = np.hypot((xx + 0.5 - cx) / rx, (yy + 0.5 - cy) / ry)
        left, top, width, height = pane
        pane_mask = np.zeros(radius.shape, dtype=bool)
        pane_mask[top + 2:top + height - 2, left + 2:left + width - 2] = True
        inner = (radius < 1.0 - 2 * MARGIN / min(rx, ry)) & ~self.preset_row(radius.shape, pane)
        outer = (radius > 1.0 + 2 * MARGIN / min(rx, ry)) & pane_mask
        self.assertGreater((inner & (before.min(axis=2) > 40)).sum(), 800, "little bone inside the stroke")
        # A refined pass of the picture before the cut may still land after it on a loaded
        # machine: the picture that counts is the one the screen comes to.
        self.assertTrue(wait_for(lambda: self.screen_colour[inner].max() <= 2, 30), "bone left inside the cut")
        after = self.colour_shot()
        difference = np.abs(after.astype(float) - before.astype(float)).max(axis=2)
        self.assertLessEqual(np.percentile(difference[outer], 99.9), 2, "the picture outside the cut changed")
        self.undo(p, before, "the bone inside the outline", "h")

    def check_a_freehand_line_cuts_through_the_depth_along_the_rays_under_it(self, p, pane):
        before = self.colour_shot()
        x0, y0, x1, y1 = self.rectangle_over_bone(pane, before)
        cx, cy = (x0 + x1) // 2, (y0 + y1) // 2
        self.display.tool("xdotool", "mousemove", str(x0 - 20), str(y0 - 20))
        runs = TOOL.findall(self.log(p)).count("10310")
        self.key("m")
        self.assertTrue(wait_for(lambda: TOOL.findall(self.log(p)).count("10310") > runs), self.log(p)[-3000:])
        # A level stroke across the spine, finished by the right button; a right press on its
        # middle handle cuts.
        ends = (cx - 40, cx + 40)
        self.display.tool("xdotool", "mousemove", str(ends[0]), str(cy), "mousedown", "1")
        # Each move waits until the line reaches it: a slow build takes moves in bursts and keeps
        # only the last of each, which puts the line's middle handle away from the middle.
        drawn = self.colour_shot().astype(int)

        def reached(x):
            near = (slice(cy - 2, cy + 3), slice(x - 2, x + 3))
            return np.abs(self.screen_colour[near].astype(int) - drawn[near]).sum(axis=2).max() > 90
        for x in range(ends[0] + 4, ends[1] + 1, 4):
            self.display.tool("xdotool", "mousemove", str(x), str(cy))
            wait_for(lambda: reached(x), 3)
        self.display.tool("xdotool", "mouseup", "1")
        self.display.tool("xdotool", "click", "3")
        self.display.tool("xdotool", "mousemove", str(cx - 2), str(cy))
        self.display.tool("xdotool", "mousemove", str(cx), str(cy))
        self.assertTrue(self.wait_settled())
        last = self.pictures(p)[-1][0]
        self.display.tool("xdotool", "click", "3")
        self.rendered(p, last)
        self.off_pane(p)
        self.keep("line-cut")
        # numpy's account: the rays through the stroke (under the camera's perspective, each from
        # the eye) lose the bone they met, so the pixels on it darken; those far from it keep
        # the picture before.
        yy, xx = np.mgrid[0:before.shape[0], 0:before.shape[1]]
        along = np.clip(xx + 0.5, ends[0], ends[1])
        distance = np.hypot(xx + 0.5 - along, yy + 0.5 - (cy + 0.5))
        left, top, width, height = pane
        pane_mask = np.zeros(distance.shape, dtype=bool)
        pane_mask[top + 2:top + height - 2, left + 2:left + width - 2] = True
        on = (distance <= 0.5) & (xx > ends[0] + 6) & (xx < ends[1] - 6) & (before.min(axis=2) > 40)
        far = (distance > 16) & pane_mask
        self.assertGreater(on.sum(), 20, "little bone under the stroke")
        # The cut is a few voxels wide: a ray on the stroke may still graze bone beside the
        # groove, but none meets the bone that was there before.
        def cut_through():
            shot = self.colour_shot().max(axis=2)
            kept = shot[on] / before.max(axis=2)[on]
            return np.median(kept) < 0.35 and (kept < 0.6).mean() > 0.9
        self.assertTrue(wait_for(cut_through, 30), "the stroke did not cut the bone under it")
        after = self.colour_shot()
        difference = np.abs(after.astype(float) - before.astype(float)).max(axis=2)
        self.assertLessEqual(np.percentile(difference[far], 99.9), 2, "the picture away from the stroke changed")
        self.undo(p, before, "the bone under the line", "m")

    def check_the_excavating_circle_and_square_dig_the_bone_under_them_through_the_depth(self, p, pane):
        before = self.colour_shot()
        x0, y0, x1, y1 = self.rectangle_over_bone(pane, before)
        self.dig(p, pane, before, "j", "10307", (x0 + x1) // 2, (y0 + y1) // 2)
        # U brings the bone back; then the square, a little lower on the spine, undone too.
        self.undo(p, before, "the bone the circle dug")
        self.dig(p, pane, before, "k", "10306", (x0 + x1) // 2, (y0 + y1) // 2 + 20)
        self.undo(p, before, "the bone the square dug")

    def dig(self, p, pane, before, key, tool, cx, cy):
        """The excavating tool of the key dragged from the view's centre to (cx, cy) and a right
        press on it; the bone under it must go and the picture away from it stay."""
        left, top, width, height = pane
        self.display.tool("xdotool", "mousemove", str(left + 20), str(top + 20))
        runs = TOOL.findall(self.log(p)).count(tool)
        self.key(key)
        self.assertTrue(wait_for(lambda: TOOL.findall(self.log(p)).count(tool) > runs), self.log(p)[-3000:])
        # The shape stands at the view's centre: a left drag on it takes it over the spine.
        outline = wait_for(lambda: self.green_ring(pane), 30)
        self.assertTrue(outline, "no %s tool at the view's centre" % key)
        ox, oy, radius = outline
        self.display.tool("xdotool", "mousemove", str(ox - 1), str(oy))
        self.display.tool("xdotool", "mousemove", str(ox), str(oy), "mousedown", "1")
        for k in range(1, 9):
            self.display.tool("xdotool", "mousemove", str(ox + (cx - ox) * k // 8), str(oy + (cy - oy) * k // 8))
        self.display.tool("xdotool", "mouseup", "1")
        moved = wait_for(lambda: (lambda r: r if r and abs(r[0] - cx) <= 1 and abs(r[1] - cy) <= 1 else None)(
            self.green_ring(pane)), 30)
        self.assertTrue(moved, "the %s tool did not follow the drag: %s" % (key, self.green_ring(pane)))
        ox, oy, radius = moved
        self.keep("dig-%s-placed" % key)
        self.display.tool("xdotool", "mousemove", str(ox - 1), str(oy))
        self.display.tool("xdotool", "mousemove", str(ox), str(oy))
        self.assertTrue(self.wait_settled())
        last = self.pictures(p)[-1][0]
        self.display.tool("xdotool", "click", "3")
        self.rendered(p, last)
        self.key(key)  # back to the pointer: the shape goes
        self.off_pane(p)
        self.keep("dig-%s" % key)
        # numpy's account: each ray through the shape meets the bone's surface and the dig goes
        # on along it through the spine, so the bone inside goes; away from it the picture stays.
        # The circle's distance is the radius, the square's the larger offset along an axis.
        yy, xx = np.mgrid[0:before.shape[0], 0:before.shape[1]]
        dx, dy = xx + 0.5 - ox, yy + 0.5 - oy
        distance = np.hypot(dx, dy) if key == "j" else np.maximum(np.abs(dx), np.abs(dy))
        pane_mask = np.zeros(distance.shape, dtype=bool)
        pane_mask[top + 2:top + height - 2, left + 2:left + width - 2] = True
        inner = (distance < radius - MARGIN) & (before.min(axis=2) > 40)
        outer = (distance > radius + MARGIN) & pane_mask
        self.assertGreater(inner.sum(), 100, "little bone under the %s tool" % key)

        # On a loaded machine a pixel or two on the hole's rim may keep a trace of the bone.
        def dug():
            shot = self.colour_shot()
            return np.percentile(shot[inner].max(axis=1), 98) <= 2 and np.percentile(
                np.abs(shot.astype(float) - before.astype(float)).max(axis=2)[outer], 99.9) <= 2
        if not wait_for(dug, 30):
            shot = self.colour_shot()
            changed = np.abs(shot.astype(float) - before.astype(float)).max(axis=2) > 2
            left_in = inner & (shot.max(axis=2) > 2)
            self.fail("the %s tool's dig: %d of %d bone pixels inside left, %d pixels outside changed, %d in all" % (
                key, left_in.sum(), inner.sum(), (changed & outer).sum(), changed.sum()))

    def green_ring(self, pane):
        """The circle's centre and radius from its outline in the pane (green, or magenta under
        the pointer), else None."""
        left, top, width, height = pane
        shot = self.colour_shot()
        green = (of_colour(shot, OUTLINE) | of_colour(shot, HOVER))[top:top + height, left:left + width]
        gy, gx = np.nonzero(green)
        if len(gx) < 30:
            return None
        return (left + (int(gx.min()) + int(gx.max()) + 1) // 2, top + (int(gy.min()) + int(gy.max()) + 1) // 2,
                (int(gx.max()) - int(gx.min()) + 1) // 2)

    def check_a_rectangle_cut_removes_exactly_the_drawn_region_and_undo_brings_it_back(self, p, pane):
        left, top, width, height = pane
        self.off_pane(p)
        before = self.colour_shot()
        self.keep("sculpt-before")

        # The spine's middle lies under the rectangle, part of the bone outside it.
        bone = (before[top:top + height, left:left + width].min(axis=2) > 40) & ~self.overlay_regions(height, width)
        ys, xs = np.nonzero(bone)
        self.assertGreater(len(xs), 500, "no bone rendered")
        cx, cy = left + int(np.median(xs)), top + int(np.median(ys))
        x0, y0, x1, y1 = cx - 30, cy - 45, cx + 22, cy + 35
        self.display.tool("xdotool", "mousemove", str(x0 - 20), str(y0 - 20))
        runs = TOOL.findall(self.log(p)).count("10303")
        self.key("b")
        self.assertTrue(wait_for(lambda: TOOL.findall(self.log(p)).count("10303") > runs), self.log(p)[-3000:])
        self.display.tool("xdotool", "mousemove", str(x0), str(y0), "mousedown", "1")
        for k in range(1, 9):
            self.display.tool("xdotool", "mousemove", str(x0 + (x1 - x0) * k // 8), str(y0 + (y1 - y0) * k // 8))
        self.display.tool("xdotool", "mouseup", "1")

        # The green outline: the drawn rectangle's own pixels, left and top inclusive.
        def outlined():
            green = of_colour(self.colour_shot(), OUTLINE)
            gy, gx = np.nonzero(green[top:top + height, left:left + width])
            return (int(gx.min()) + left, int(gy.min()) + top, int(gx.max()) + left + 1, int(gy.max()) + top + 1) \
                if len(gx) > 100 else None
        # A slow build may still be drawing the moves of the drag: the outline at its end.
        box = wait_for(lambda: outlined() == (x0, y0, x1, y1), 30)
        self.keep("sculpt-outline")
        self.assertTrue(box, "the outline is not where the mouse drew it: %s" % (outlined(),))

        # The pointer inside picks the inside: it is hatched.
        self.display.tool("xdotool", "mousemove", str(cx - 2), str(cy))
        self.display.tool("xdotool", "mousemove", str(cx), str(cy))
        self.assertTrue(wait_for(lambda: of_colour(self.screen_colour[y0:y1, x0:x1], HATCH).sum() > 50, 20),
                        "the inside is not hatched")
        self.keep("sculpt-hatched")
        last = self.pictures(p)[-1][0]
        self.display.tool("xdotool", "click", "3")
        self.rendered(p, last)
        # The pointer off the pane, so that nothing of the tool lies over the probes.
        self.display.tool("xdotool", "mousemove", str(left + width + 30), str(top + 10))
        self.assertTrue(self.wait_settled())
        after = self.colour_shot()
        self.keep("sculpt-cut")

        # numpy's account: the picture before, the drawn region turned to the background.
        region = np.zeros(before.shape[:2], dtype=bool)
        region[y0:y1, x0:x1] = True
        expected = before.copy()
        expected[region] = 0
        inner = np.zeros_like(region)
        inner[y0 + MARGIN:y1 - MARGIN, x0 + MARGIN:x1 - MARGIN] = True
        outer = np.ones_like(region)
        outer[y0 - MARGIN:y1 + MARGIN, x0 - MARGIN:x1 + MARGIN] = False
        pane_mask = np.zeros_like(region)
        pane_mask[top + 2:top + height - 2, left + 2:left + width - 2] = True
        lost = inner & (before.min(axis=2) > 40)
        self.assertGreater(lost.sum(), 800, "little bone under the rectangle to cut")
        probes = (inner | outer) & pane_mask
        difference = np.abs(after.astype(float) - expected.astype(float)).max(axis=2)
        self.assertLessEqual(difference[inner].max(), 2, "bone left inside the cut")
        kept = outer & pane_mask
        self.assertGreater((kept & (before.min(axis=2) > 40)).sum(), 300, "no bone outside the cut to keep")
        self.assertLessEqual(np.percentile(difference[probes], 99.9), 2, "the picture outside the cut changed")
        self.assertLessEqual(difference[kept].max(), 8, "the picture outside the cut changed")

        # U undoes the cut: the picture before comes back.
        last = self.pictures(p)[-1][0]
        self.display.tool("xdotool", "mousemove", str(cx), str(cy))
        undone = self.log(p).count(UNDO)
        self.key("u")
        self.assertTrue(wait_for(lambda: self.log(p).count(UNDO) > undone), self.log(p)[-3000:])
        self.rendered(p, last)
        self.display.tool("xdotool", "mousemove", str(left + width + 30), str(top + 10))
        self.assertTrue(self.wait_settled())
        undone = self.colour_shot()
        self.keep("sculpt-undone")
        back = np.abs(undone.astype(float) - before.astype(float)).max(axis=2)[pane_mask]
        self.assertLessEqual(np.percentile(back, 99.9), 2, "undo did not bring the bone back")
        # A second U has nothing left to undo: the cut does not come back.
        self.display.tool("xdotool", "mousemove", str(cx), str(cy))
        nothing = self.log(p).count(NOTHING_TO_UNDO)
        self.key("u")
        self.assertTrue(wait_for(lambda: self.log(p).count(NOTHING_TO_UNDO) > nothing), self.log(p)[-3000:])
        self.display.tool("xdotool", "mousemove", str(left + width + 30), str(top + 10))
        self.assertTrue(self.wait_settled())
        again = np.abs(self.colour_shot().astype(float) - before.astype(float)).max(axis=2)[pane_mask]
        self.assertLessEqual(np.percentile(again, 99.9), 2, "a second U put the cut back")
        self.display.tool("xdotool", "mousemove", str(left + 20), str(top + 20))
        self.key("b")  # back to the pointer
        self.off_pane(p)


if __name__ == "__main__":
    if not screens.PROGRAM:
        sys.exit("usage: volume_sculpt_screen_test.py <x11 helpers> <Pelidor>")
    unittest.main()
