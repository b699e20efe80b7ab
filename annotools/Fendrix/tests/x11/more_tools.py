"""The toolbox's more-tools dialog as the annotation screen tests use it on a 1280 x 1024 screen:
opened by its button under the toolboxes, its "Annotation" page shown, a tool of that page
chosen. Mixed into a screen test case."""
import numpy as np

from x11kit import pace, still, wait_for

MORE_TOOLS = (49, 982)
# The dialog's five tabs ("Common", "2D", "Annotation", "Other", "3D") share its width evenly.
ANNOTATION_TAB = (360, 774)
TAB_2D = (257, 774)
TAB_3D = (567, 774)
# The page's rows of tool buttons, under the tabs; and a strip of the page's face below them.
PAGE = (slice(800, 880), slice(150, 600))
FACE = (slice(880, 960), slice(150, 600))


class MoreTools:
    def choose_tool(self, tool):
        """A tool button clicked once its tooltip shows, as the screen case does; a tooltip that
        does not come while the mouse rests (a loaded machine now and then loses the move) is
        asked for again by leaving the button and coming back, as a user would."""
        for attempt in range(1, 7):
            self.display.tool("xdotool", "mousemove", "600", "600")
            self.display.tool("xdotool", "mousemove", str(tool[0]), str(tool[1]))
            # Each attempt's own time, not stretched: the attempts grow longer themselves, and a
            # lost move kept the first one, stretched, waiting half a minute in CI.
            if pace(lambda: self.tooltip_shown(tool), 5 * attempt):
                break
        else:
            self.fail("no tooltip over the tool %s" % (tool,))
        self.display.tool("xdotool", "click", "1")
        self.assertTrue(wait_for(lambda: not self.tooltip_shown(tool), 60), "the tool %s took no click" % (tool,))

    def more_tools_shown(self):
        """The more-tools dialog's page (a greyish violet) over the lower left of the panes."""
        part = self.screen_colour[FACE]
        violet = (part[..., 2] - part[..., 0] > 15) & (part[..., 0] > 80) & (part[..., 0] < 140)
        return violet.mean() > 0.8

    def annotation_tab_shown(self, tab=ANNOTATION_TAB):
        """The tab (the "Annotation" one unless told) is the shown one: its face beside the caption
        is violet, not grey."""
        part = self.screen_colour[tab[1] - 4:tab[1] + 4, tab[0] - 43:tab[0] - 37]
        return (part[..., 2] - part[..., 0]).mean() > 20

    def page_settled(self, unlike=None):
        """A check for wait_for: the page's buttons, once they stand still (and differ from
        unlike), as a 1-tuple."""
        check = still(lambda: self.screen_colour[PAGE], accept=lambda area: unlike is None
                      or not np.array_equal(area, unlike))
        return lambda: (lambda area: None if area is None else (area,))(check())

    def choose_more_tool(self, button, p, tab=ANNOTATION_TAB):
        """The tool at button on the page of tab ("Annotation" unless told), chosen as a user does: the dialog opened,
        the page's tab clicked once the first page is drawn, the tool clicked once its page is
        drawn; the dialog ends as the tool is taken."""
        self.display.tool("xdotool", "mousemove", str(MORE_TOOLS[0]), str(MORE_TOOLS[1]), "click", "1")
        self.assertTrue(wait_for(self.more_tools_shown, 60), "no more-tools dialog\n" + self.home.output(p)[-3000:])
        first = wait_for(self.page_settled(), 60)
        self.assertTrue(first, "the more-tools dialog's first page never stood still")
        # The dialog opens again on the page it last showed: the tab is clicked only when it is
        # not the one shown. A tab click that went astray on a loaded machine is given again.
        page = first if self.annotation_tab_shown(tab) else \
            self.click_until(tab[0], tab[1], "1", self.page_settled(first[0]))
        self.assertTrue(page, "the tab %s's page did not show\n%s" % (tab, self.home.output(p)[-3000:]))
        self.choose_tool(button)
        self.assertTrue(wait_for(lambda: not self.more_tools_shown(), 60),
                        "the more-tools dialog stayed after its tool %s was clicked" % (button,))
        # The view takes the tool while the dialog ends and draws anew where it stood: a press
        # before that went to the tool before it (seen in a slow build). Two shots in a row that
        # agree over the panes say the view has done both.
        self.assertTrue(wait_for(self.panes_settled(), 60), "the panes never stood still after the dialog")

    def panes_settled(self):
        """A check for wait_for: whether the panes stand still."""
        check = still(lambda: self.display.root_pixels()[:960, :1280])
        return lambda: check() is not None
