"""Checks a recorded multipart body against the parts the test meant to send.

usage: check_form.py HEAD BODY EXPECTED [CURL_URL]

EXPECTED is a JSON list of parts, {"name": ..., "value": ...} for a text field or {"name":
..., "file": path, "type": content type} for a file; texts are compared in code page 1252,
the client's ANSI code page. Checks that the body is as long as its Content-Length, that
Python's email parser gives the parts back in order (names, file names, content types,
values and the files' sha256), and, with CURL_URL, that curl -F posting the same parts there
sends the same bytes apart from the boundary. Prints "ok" or what differs."""
import email.parser
import email.policy
import hashlib
import json
import re
import subprocess
import sys
from pathlib import Path

ANSI = "cp1252"


def headers_of(head):
    lines = head.splitlines()[1:]
    return {k.strip().lower(): v.strip() for k, v in (l.split(":", 1) for l in lines if ":" in l)}


def parse(content_type, body):
    # The client sends the boundary unquoted, as the server expects; its "=" needs quotes in
    # a MIME header, which is what the parser reads.
    quoted = 'multipart/form-data; boundary="%s"' % boundary_of(content_type).decode()
    message = email.parser.BytesParser(policy=email.policy.HTTP).parsebytes(
        b"Content-Type: " + quoted.encode() + b"\r\n\r\n" + body)
    parts = []
    for part in message.iter_parts():
        disposition = part.get("Content-Disposition")
        name = disposition.params.get("name")
        filename = disposition.params.get("filename")
        parts.append({"name": name, "filename": filename,
                      "type": part.get_content_type() if filename is not None else None,
                      "bytes": part.get_payload(decode=True)})
    return parts


def curl_body(url, expected, folder):
    args = ["curl", "-s", "--noproxy", "*", "-o", "/dev/null", "-H", "Expect:", url]
    for part in expected:
        name = part["name"].encode(ANSI)
        if "file" in part:
            args += [b"-F", name + b"=@" + part["file"].encode() + b";type=" + part["type"].encode() +
                     b";filename=" + part["file"].encode()]
        else:
            args += [b"--form-string", name + b"=" + part["value"].encode(ANSI)]
    before = set(folder.glob("*.body"))
    subprocess.run(args, check=True, timeout=60)
    new = sorted(set(folder.glob("*.body")) - before, key=lambda p: int(p.stem))
    head = (folder / (new[-1].stem + ".head")).read_text(encoding="latin-1")
    return headers_of(head)["content-type"], new[-1].read_bytes()


def boundary_of(content_type):
    return re.search(r'boundary="?([^";\s]+)', content_type).group(1).encode()


def main():
    head = Path(sys.argv[1]).read_text(encoding="latin-1")
    body = Path(sys.argv[2]).read_bytes()
    expected = json.loads(Path(sys.argv[3]).read_text())
    headers = headers_of(head)
    problems = []
    if int(headers.get("content-length", "-1")) != len(body):
        problems.append("Content-Length %s, body %d bytes" % (headers.get("content-length"), len(body)))
    if "transfer-encoding" in headers:
        problems.append("Transfer-Encoding %s" % headers["transfer-encoding"])
    parts = parse(headers["content-type"], body)
    if len(parts) != len(expected):
        problems.append("%d parts, %d expected: %s" % (len(parts), len(expected), [p["name"] for p in parts]))
    for got, want in zip(parts, expected):
        wanted_name = want["name"].replace('"', "%22").replace("\r", "%0D").replace("\n", "%0A")
        if got["name"] != wanted_name:
            problems.append("name %r, expected %r" % (got["name"], wanted_name))
        if "file" in want:
            digest = hashlib.sha256(Path(want["file"]).read_bytes()).hexdigest()
            if got["filename"] != want["file"] or got["type"] != want["type"]:
                problems.append("file part %r: %r %r" % (want["name"], got["filename"], got["type"]))
            if hashlib.sha256(got["bytes"] or b"").hexdigest() != digest:
                problems.append("file part %r: bytes differ" % want["name"])
        elif got["filename"] is not None or got["bytes"] != want["value"].encode(ANSI):
            problems.append("text part %r: %r" % (want["name"], got["bytes"]))
    if len(sys.argv) > 4 and not problems:
        curl_type, curl = curl_body(sys.argv[4], expected, Path(sys.argv[2]).parent)
        ours = body.replace(boundary_of(headers["content-type"]), b"BOUNDARY")
        theirs = curl.replace(boundary_of(curl_type), b"BOUNDARY")
        if ours != theirs:
            at = next((i for i, (a, b) in enumerate(zip(ours, theirs)) if a != b), min(len(ours), len(theirs)))
            problems.append("differs from curl -F at byte %d: ours %r, curl's %r"
                            % (at, ours[max(0, at - 40):at + 40], theirs[max(0, at - 40):at + 40]))
    print("ok" if not problems else "\n".join(problems))


if __name__ == "__main__":
    main()
