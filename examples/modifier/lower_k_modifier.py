#!/usr/bin/env python3
"""Example modifier program for Vostrel: lowers every population's carrying capacity.

A modifier program is coupled to Vostrel's simulation through the RPC option: it creates a
Unix-domain socket of type SOCK_SEQPACKET, listens on it, and answers the JSON-RPC 2.0 calls
Vostrel makes, one call per connection. This one lowers every population's carrying capacity
by a fixed fraction per time step (of the value in force in the step before, rounded down),
and logs what it receives. Copy it as the start of your own modifier program: only the class
LowerCarryingCapacity holds what this example does; the rest is the protocol.

    python3 lower_k_modifier.py --socket vostrel-modifier --fraction 0.1
    vostrel /RPC=vostrel-modifier /RUN=YES model.mp

Standard library only (Python 3.8 or later).
"""

import argparse
import json
import logging
import os
import socket
import stat
import struct
import sys

# Long messages travel in parts: a start block, data messages of at most MAX_PART bytes each,
# and an end block. A block is four unsigned 32-bit little-endian words.
MAX_PART = 65534
START_BLOCK = struct.pack("<4I", 16, 0x4347414D, 0x424D5453, 0x4347414D)  # 16, "MAGC", "STMB", "MAGC"
END_BLOCK = struct.pack("<4I", 16, 0x4347414D, 0x424D5445, 0x4347414D)  # 16, "MAGC", "ETMB", "MAGC"
RECEIVE_SIZE = 1 << 20  # Vostrel's messages are at most MAX_PART bytes

log = logging.getLogger("modifier")


def socket_path(pipe_name):
    """The socket for a pipe name: a name holding "/" is the path itself, any other name is a
    file in $XDG_RUNTIME_DIR (or /tmp when that is unset), as Vostrel resolves it."""
    if "/" in pipe_name:
        return pipe_name
    return os.path.join(os.environ.get("XDG_RUNTIME_DIR") or "/tmp", pipe_name)


def receive_message(conn):
    """The next whole message of the connection (joining one sent in parts), or None when the
    peer closed the connection first."""
    parts = None
    while True:
        data = conn.recv(RECEIVE_SIZE)
        if not data:
            return None  # closed (Vostrel never sends an empty message)
        if data == START_BLOCK:
            parts = []  # a second start block drops what was gathered
        elif data == END_BLOCK:
            if parts is not None:
                return b"".join(parts)
        elif parts is None:
            return data
        else:
            parts.append(data)


def send_message(conn, data):
    """Sends one message, in parts when it is longer than MAX_PART bytes."""
    if len(data) <= MAX_PART:
        conn.send(data)
        return
    conn.send(START_BLOCK)
    for at in range(0, len(data), MAX_PART):
        conn.send(data[at:at + MAX_PART])
    conn.send(END_BLOCK)


class LowerCarryingCapacity:
    """The six procedures Vostrel calls. Each gets the request's "params" (always with
    "ClientID") and returns the result: True to let the simulation go on, False to stop it."""

    def __init__(self, fraction):
        self.fraction = fraction
        self.capacities = None  # popK of the last state report

    def Initialize(self, params):  # batch runs only, before the model is read
        log.info("Initialize client=%s", params["ClientID"])
        return True

    def StartSimulation(self, params):
        g = params["VostrelStateVarsGlobal"]
        log.info("StartSimulation populations=%d stages=%d years=%d catastrophes=%d",
                 g["nPopulations"], g["nStages"], g["nYears"], g["nCatastrophes"])
        self.capacities = None
        return True

    def StopTimeStep(self, params):
        # The state at time 0 of each replication and after each time step.
        s = params["VostrelStateVarsPop"]
        log.info("StopTimeStep year=%d popAbundTot=%s popK=%s",
                 s["currentYear"], s["popAbundTot"], s["popK"])
        self.capacities = s["popK"]
        return True

    def StartTimeStep(self, params):
        # The modifier of the coming time step. Members left out have no effect.
        modifier = {}
        if self.capacities is not None:
            lowered = [int(k * (1 - self.fraction)) for k in self.capacities]
            modifier = {"ChangeK": True, "K": lowered}
            log.info("StartTimeStep K=%s", lowered)
        return {"modifier": modifier, "result": True}

    def StopSimulation(self, params):
        log.info("StopSimulation")
        return True

    def Finalize(self, params):  # batch runs only, after all runs; the result is ignored
        log.info("Finalize")
        return True


PROCEDURES = ("Initialize", "StartSimulation", "StartTimeStep", "StopTimeStep", "StopSimulation", "Finalize")


def answer(procedures, request):
    """The JSON-RPC response to one request."""
    response = {"jsonrpc": "2.0", "id": request.get("id")}
    method = request.get("method")
    if method not in PROCEDURES:
        response["error"] = {"code": -32601, "message": "Method not found: %s" % method}
    else:
        try:
            response["result"] = getattr(procedures, method)(request.get("params", {}))
        except Exception as e:  # report the fault to Vostrel, which ends the run with it
            log.exception("%s failed", method)
            response["error"] = {"code": -32000, "message": "%s: %s" % (type(e).__name__, e)}
    return response


def serve(path, procedures, once):
    """Listens on the socket and answers one call per connection, until Finalize. With `once`
    it ends after one simulation: at StopSimulation, or, when a batch drives it (a batch calls
    Initialize first and Finalize last), at the batch's Finalize."""
    if os.path.exists(path) and stat.S_ISSOCK(os.stat(path).st_mode):
        os.unlink(path)  # left behind by an earlier run
    server = socket.socket(socket.AF_UNIX, socket.SOCK_SEQPACKET)
    try:
        server.bind(path)
        os.chmod(path, 0o600)
        server.listen(4)
        log.info("Listening on %s", path)
        batch = False
        while True:
            conn, _ = server.accept()
            with conn:
                data = receive_message(conn)
                if data is None:
                    continue
                try:
                    request = json.loads(data.decode("utf-8"))
                except ValueError:
                    request = {}
                    response = {"jsonrpc": "2.0", "id": None, "error": {"code": -32700, "message": "Parse error"}}
                else:
                    response = answer(procedures, request)
                send_message(conn, json.dumps(response).encode("utf-8"))
            method = request.get("method")
            batch = batch or method == "Initialize"
            if method == "Finalize" or (once and method == "StopSimulation" and not batch):
                return
    finally:
        server.close()
        if os.path.exists(path):
            os.unlink(path)


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--socket", default="vostrel-modifier",
                        help="pipe name as given to Vostrel's RPC option (default: %(default)s)")
    parser.add_argument("--fraction", type=float, default=0.05,
                        help="fraction by which K is lowered per time step (default: %(default)s)")
    parser.add_argument("--once", action="store_true",
                        help="end after one simulation (StopSimulation; in a batch, its Finalize)")
    parser.add_argument("--log", help="log file (default: standard error)")
    args = parser.parse_args(argv)
    logging.basicConfig(filename=args.log, level=logging.INFO, format="%(asctime)s %(message)s")
    try:
        serve(socket_path(args.socket), LowerCarryingCapacity(args.fraction), args.once)
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
