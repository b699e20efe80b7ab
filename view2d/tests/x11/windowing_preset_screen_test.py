"""Windowing presets on screen: the CT study made at test time opened from the study list, a click
in the first pane, then function keys apply the presets of CT. With the function keys left to the panes by the medium's key map and without a WindowingPresets section
the viewer's built-in ones apply (F2 Abdomen 50/250, F6 Lung -750/1500); a section of the
medium's viewer settings, written in lower case, gives its own (F1 Liver 60/160). With the
default key map the keys the preset menu prints beside the presets (the viewer's own function-key
actions, F1 to F12 or the keys the user gave them) apply the same presets. Screenshot
probes are compared with dcmj2pnm's renders at those windows, as the main road's tests do."""
import os
import sys
import unittest

sys.path.insert(0, sys.argv.pop(1))
import pelidor_screen_test as screens  # noqa: E402
from pelidor_screen_test import ScreenCase  # noqa: E402

LIVER = "<WindowingPresets>1<CT><!-- the site's own --><preset title='Liver' level='60' width='160'/>" \
        "</CT></WindowingPresets>"
# A window of 250 gives about one grey level per Hounsfield unit, four times the slope of the main
# road's window: the two bilinear scalers' small differences grow with it.
screens.TOLERANCE = 4
# The default key map gives F1 to F12 to the viewer's own function-key actions (45121 to 45132);
# a pane takes them as presets once the user's key map leaves those actions without a key.
FREE_FUNCTION_KEYS = "<General><ui_map>%s</ui_map></General>" % "".join(
    '<key_map module_id="SYSTEM" key_code="0" action_id="%d"/>' % action for action in range(45121, 45133))


class WindowingPresetTest(ScreenCase):
    def press(self, pane, key, window):
        self.display.tool("xdotool", "key", key)
        shown = self.wait_for_image(pane, 1, 1, window)
        keep = os.environ.get("PELIDOR_KEEP_SHOTS")
        if keep:
            self.display.tool("import", "-window", "root", os.path.join(keep, "preset-%s.png" % key))
        return shown

    def test_built_in_presets_on_f2_and_f6(self):
        screens.write_profile(self.medium, general=FREE_FUNCTION_KEYS)
        p, pane = self.opened_pane()
        for key, window in (("F2", (50, 250)), ("F6", (-750, 1500))):
            self.assertIsNotNone(self.press(pane, key, window), "%s: window %s\n%s" % (
                key, window, self.home.output(p)[-2000:]))
        self.close(p)

    def test_the_keys_the_preset_menu_prints_apply_the_presets(self):
        # The default key map: the viewer's function-key actions carry the preset number.
        screens.write_profile(self.medium)
        p, pane = self.opened_pane()
        for key, window in (("F6", (-750, 1500)), ("F2", (50, 250))):
            self.assertIsNotNone(self.press(pane, key, window), "%s: window %s\n%s" % (
                key, window, self.home.output(p)[-2000:]))
        self.close(p)
        # A key map that moves the second preset's action to G: G applies it, and the menu
        # prints G beside it.
        screens.write_profile(self.medium, general='<General><ui_map><key_map module_id="SYSTEM" key_code="71" '
                                                   'action_id="45122"/></ui_map></General>')
        p, pane = self.opened_pane()
        self.assertIsNotNone(self.press(pane, "g", (50, 250)), self.home.output(p)[-2000:])
        self.close(p)

    def test_the_mediums_own_preset_on_f1(self):
        screens.write_profile(self.medium, general=FREE_FUNCTION_KEYS + LIVER)
        p, pane = self.opened_pane()
        self.assertIsNotNone(self.press(pane, "F1", (60, 160)), self.home.output(p)[-2000:])
        # There is no second CT preset: F2 leaves the window as it is.
        self.display.tool("xdotool", "key", "F2")
        self.assertIsNone(self.wait_for_image(pane, 1, 1, (50, 250), seconds=3))
        self.assertIsNotNone(self.wait_for_image(pane, 1, 1, (60, 160)))
        self.close(p)


if __name__ == "__main__":
    if not screens.PROGRAM:
        sys.exit("usage: windowing_preset_screen_test.py <x11 helpers> <Pelidor>")
    unittest.main()
