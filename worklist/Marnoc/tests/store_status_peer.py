"""A storage archive on loopback for the send tests, on odil: it takes one association after
another and answers the n-th C-STORE with the n-th status of the list (the last one for every
further request), writing "stored <SOP Instance UID> 0x<status>" for each to <folder>/events.txt.

usage: store_status_peer.py <port> <folder> <status>[,<status>...]"""
import os
import sys

import odil


def note(folder, line):
    with open(os.path.join(folder, "events.txt"), "a") as f:
        f.write(line + "\n")


def text(data_set, tag):
    return data_set[tag].as_string()[0].decode() if data_set.has(tag) and not data_set.empty(tag) else ""


def answer(association, command, status):
    response = odil.DataSet()
    sop_class = text(command, odil.registry.AffectedSOPClassUID)
    response.add(odil.registry.AffectedSOPClassUID, [sop_class])
    response.add(odil.registry.CommandField, [0x8001])
    response.add(odil.registry.MessageIDBeingRespondedTo, [command[odil.registry.MessageID].as_int()[0]])
    response.add(odil.registry.CommandDataSetType, [0x0101])
    response.add(odil.registry.Status, [status])
    response.add(odil.registry.AffectedSOPInstanceUID, [text(command, odil.registry.AffectedSOPInstanceUID)])
    association.send_message(odil.messages.Message(response), sop_class)


def serve(association, folder, statuses, count):
    while True:
        try:
            message = association.receive_message()
        except Exception:  # released, aborted or dropped: the next association
            return count
        command = message.get_command_set()
        count += 1
        status = int(statuses[min(count, len(statuses)) - 1], 0)
        note(folder, "stored %s 0x%04X" % (text(command, odil.registry.AffectedSOPInstanceUID), status))
        answer(association, command, status)


def main():
    port, folder, statuses = int(sys.argv[1]), sys.argv[2], sys.argv[3].split(",")
    os.makedirs(folder, exist_ok=True)
    count = 0
    while True:
        association = odil.Association()
        try:
            association.receive_association("v4", port)
        except Exception:  # a connection that only looked whether the port listens
            continue
        count = serve(association, folder, statuses, count)


if __name__ == "__main__":
    main()
