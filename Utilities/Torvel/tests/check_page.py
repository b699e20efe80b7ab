"""Checks a report page against the report: every text value and concept name that dsr2xml
lists appears in the page's text, in order, and the page holds no script.

usage: check_page.py PAGE REPORT

Prints "ok" or what is wrong."""
import html.parser
import subprocess
import sys
import xml.etree.ElementTree as ET


class PageText(html.parser.HTMLParser):
    def __init__(self):
        super().__init__()
        self.text = []
        self.tags = []

    def handle_starttag(self, tag, attrs):
        self.tags.append(tag)

    def handle_data(self, data):
        self.text.append(data)


def main():
    page, report = sys.argv[1], sys.argv[2]
    listing = subprocess.run(["dsr2xml", report], capture_output=True, check=True).stdout
    root = ET.fromstring(listing)
    # The values of the content items (a concept's own "value" is its code, not its text).
    values = {v for kind in ("text", "code", "num", "pname", "date", "time", "datetime", "uidref")
              for item in root.iter(kind) for v in item.findall("value")}
    wanted = []
    for node in root.iter():
        if node.tag == "meaning" and node.text:
            wanted.append(node.text)
        elif node.tag == "value" and node.text and node in values:
            wanted.append(node.text)
    parser = PageText()
    source = open(page, encoding="ascii").read()
    parser.feed(source)
    text = "".join(parser.text)
    problems = []
    at = 0
    for value in wanted:
        found = text.find(value, at)
        if found < 0:
            problems.append("%r missing after offset %d" % (value, at))
        else:
            at = found + len(value)
    if "script" in parser.tags:
        problems.append("the page holds a script element")
    if not wanted:
        problems.append("dsr2xml listed no values")
    print("ok" if not problems else "\n".join(problems))


if __name__ == "__main__":
    main()
