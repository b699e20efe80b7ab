"""The study list's refresh answer for the studies named, from an Orthanc server's REST answers:
<answer><study><study_instance_uid/><series><series_instance_uid/><instance><sop_instance_uid/>
</instance>...</series>...</study>...</answer>, printed. Arguments: the server's address, then
the Study Instance UIDs."""
import json
import sys
import urllib.request
from xml.sax.saxutils import escape


def get(base, path):
    with urllib.request.urlopen(base + path, timeout=30) as answer:
        return json.load(answer)


def main():
    base, uids = sys.argv[1], sys.argv[2:]
    out = ["<answer>"]
    for study in get(base, "/studies?expand"):
        uid = study["MainDicomTags"].get("StudyInstanceUID", "")
        if uid not in uids:
            continue
        out.append("<study><study_instance_uid>%s</study_instance_uid>" % escape(uid))
        for series in get(base, "/studies/%s/series" % study["ID"]):
            out.append("<series><series_instance_uid>%s</series_instance_uid>"
                       % escape(series["MainDicomTags"].get("SeriesInstanceUID", "")))
            for instance in get(base, "/series/%s/instances" % series["ID"]):
                out.append("<instance><sop_instance_uid>%s</sop_instance_uid></instance>"
                           % escape(instance["MainDicomTags"].get("SOPInstanceUID", "")))
            out.append("</series>")
        out.append("</study>")
    out.append("</answer>")
    print("".join(out))


if __name__ == "__main__":
    main()
