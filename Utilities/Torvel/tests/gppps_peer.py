"""A performed-procedure-step manager on loopback for the report-verification tests, on
odil: it takes one association after another, stores every N-CREATE and N-SET data set it
gets as a DICOM file, answers the n-th request with the n-th status of the list (the last
one for every further request; "silent" for no answer at all), and
writes what happened to each association to an event log, one line per event:
"request <command> <file>", then "released", "aborted" or "dropped".

usage: gppps_peer.py <port> <folder> <status>[,<status>...]"""
import os
import sys

import odil

GPPPS = "1.2.840.10008.5.1.4.32.3"
RESPONSE = {0x0140: 0x8140, 0x0120: 0x8120}


def note(folder, line):
    with open(os.path.join(folder, "events.txt"), "a") as f:
        f.write(line + "\n")


def text(data_set, tag):
    return data_set[tag].as_string()[0].decode() if data_set.has(tag) and not data_set.empty(tag) else ""


def store(folder, count, command, data_set):
    path = os.path.join(folder, "request-%03d.dcm" % count)
    uid = text(command, odil.registry.AffectedSOPInstanceUID) or text(command, odil.registry.RequestedSOPInstanceUID)
    # The writer wants the object's own class and instance in the data set.
    data_set.add(odil.registry.SOPClassUID, [GPPPS])
    data_set.add(odil.registry.SOPInstanceUID, [uid or "1.2.3.4"])
    meta = odil.DataSet()
    meta.add(odil.registry.MediaStorageSOPClassUID, [GPPPS])
    meta.add(odil.registry.MediaStorageSOPInstanceUID, [uid or "1.2.3.4"])
    meta.add(odil.registry.TransferSyntaxUID, [odil.registry.ExplicitVRLittleEndian])
    odil.Writer.write_file(data_set, path, meta, odil.registry.ExplicitVRLittleEndian)
    return path


def answer(association, command, status):
    field = command[odil.registry.CommandField].as_int()[0]
    response = odil.DataSet()
    response.add(odil.registry.AffectedSOPClassUID, [GPPPS])
    response.add(odil.registry.CommandField, [RESPONSE[field]])
    response.add(odil.registry.MessageIDBeingRespondedTo, [command[odil.registry.MessageID].as_int()[0]])
    response.add(odil.registry.CommandDataSetType, [0x0101])
    response.add(odil.registry.Status, [status])
    uid = text(command, odil.registry.AffectedSOPInstanceUID) or text(command, odil.registry.RequestedSOPInstanceUID)
    if uid:
        response.add(odil.registry.AffectedSOPInstanceUID, [uid])
    association.send_message(odil.messages.Message(response), GPPPS)


def serve(association, folder, statuses, count):
    while True:
        try:
            message = association.receive_message()
        except odil.AssociationReleased:
            note(folder, "released")
            return count
        except odil.AssociationAborted:
            note(folder, "aborted")
            return count
        except Exception as error:  # a connection closed without release or abort
            note(folder, "dropped %s" % error)
            return count
        command = message.get_command_set()
        field = command[odil.registry.CommandField].as_int()[0]
        count += 1
        try:
            path = store(folder, count, command, message.get_data_set()) if message.has_data_set() else ""
        except Exception as error:
            path = "unstored (%s)" % error
        note(folder, "request 0x%04X %s" % (field, path))
        status = statuses[min(count, len(statuses)) - 1]
        if status != "silent":
            answer(association, command, int(status, 0))


def main():
    port, folder, statuses = int(sys.argv[1]), sys.argv[2], sys.argv[3].split(",")
    count = 0
    while True:
        association = odil.Association()
        association.receive_association("v4", port)
        note(folder, "associated")
        count = serve(association, folder, statuses, count)


if __name__ == "__main__":
    main()
