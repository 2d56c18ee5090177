#!/usr/bin/env python3
"""A gateway test peer: TLS 1.2 on 127.0.0.1, speaking the gateway transport.

Started by the tests. It listens on --port (0 = a free port) and prints
"PORT <port>" on stdout once it accepts connections. It then reports
what it sees, one line each, on stdout:

  CONNECTED                     a TLS connection was accepted
  REQUEST <path> <extra lines>  a request, its extra body lines joined by "|"
  BADCREDENTIALS <path>         a request with the wrong user, password or key
  BADLENGTH <path> <said> <counted>  Content-Length did not match the body
  PERSISTENT                    a connection switched to persistent mode
  POLL                          a "*" poll arrived
  CLOSED                        a connection ended
  SERVED <file>                 a reply from the profile folder (below)
  MISSING <file>                that file is not there: status 404

Commands are read from stdin, one per line:

  status <text>      queue a status line for the next "*" poll
  statusfile <path>  queue every line of that file at once, so that one poll carries them all
  fault delay <ms>   wait this long before every answer (until "clear")
  fault silence      read, but never answer again (until "clear")
  fault split        split the next answer inside the UTF-8 bytes of a section sign
  fault server <s>   the next reply head names server <s>
  fault status <n>   the next reply head carries HTTP status <n>
  fault drop         close the connection instead of the next answer
  fault longblock <n>  answer the next poll with <n> bytes of a status block that never ends
  fault length <n>   the next reply head announces Content-Length <n>, then closes
  refuse <path> <n>  answer every request to <path> with HTTP status <n> and no body, taking
                     nothing of it (until "clear")
  fault simu         the next reply carries "SimuStatus: Playback"
  clear              end every fault
  dropall            close every open connection now
  profiles <folder>  answer from the files of this folder from now on
  value <key> <text> a read of <key> (single or batched) answers <text> from now on
                     (from the start the meter of the sample profile's energy page, 3/0/1,
                     answers 4600 and its three phases, 3/0/11 to 3/0/13, answer 1)
  quit               stop

With a folder (--profiles or the "profiles" command) the requests below are
answered with a file of that folder:

  /iphone/proxygeturl  naming /iphone/getconfigproxy.php   config.xml
  /iphone/proxygeturl  naming /iphone/getprofilesproxy.php profiles.txt
  /iphone/proxygeturlP naming /iphone/getalertlog.php      alertlog.xml
  /iphone/proxygeturlP naming /iphone/getImage.php         images/<imageID>.png
  /iphone/scenes, /iphone/gscene, /iphone/addscene         scenes.xml, scene.xml,
                                                           newscene.xml
  /iphone/gcommands, /iphone/gschedule, /iphone/gschactions, /iphone/gsimulation
          commands.xml, schedules.xml, scheduleactions.xml, simulation.xml
  /iphone/gstatistic   naming sid=<id>                     statistics/<id>.xml

Thermostats: every thermostat number starts at set point 21.0 and room
temperature 20.5, regulating and heating, fan automatic at speed 2. A read
of "id=rtc<n>" (single or batched) answers its status as the gateway does, an
option text in Base64; a write of the group "rtc<n>,<command>,<argument>,0.0"
changes it (1 off, 2 economy, 3 comfort, 4 set point step of 0.5, 6 heating
or cooling, 7 fan step, 11 away, 12 building protection, 99 HVAC mode) and is
also reported as

  THERMOSTAT <n> <option text>  the thermostat's status after the command

Sonos players: a read of "id=sonosext-<udn>" or "id=sonosbas-<udn>" (single
or batched) answers the player's extended or basic status document, Base64 of
UTF-8 JSON: group "Living room", playing "Blue in Green" by "Miles Davis",
volume 30, two rooms (the player itself and "Kitchen") and two favourites. A
write of the group "execcommandSONOS<udn>§<word>" plays (PLAY), pauses (PAUSE),
mutes (MUTE, UNMUTE) or sets the volume (SVOLUME) and is reported as

  SONOS <udn> <word> <value>    a command for a player

"/iphone/proxysonosimage" answers a 240 by 240 PNG picture (the album art); an
album cover's status group answers a picture address once the "value" command set it.

Energy manager: four elements (ids 844424930131973 "House battery", 844424930131974
"Dishwasher", 844424930131975 "Washing machine" and 844424930131976 "Car charger").
"/semjson" with "sid=0" answers the element list (a JSON array), with another id that
element (a JSON object; an unknown id status 404); "/semset" takes one command line
{"id":<id>,"enable":true|false} or {"id":<id>,"prio":true|false}, answers the element as
it is afterwards and is reported as

  SEM <id> <enable|prio> <true|false>   a command for an element

"/semcharts" answers a chart page (HTML, with "<!-- INSERT -->" where the client puts its
colours and "<!-- GRID3 -->"; with "sum=0" also "<!-- SPLIT -->" and one curve per phase).
A read of "id=cid844424930131972" answers the energy values (Base64 of UTF-8 JSON: grid
1.2 kW from the grid, production 3.4 kW, battery taking 0.8 kW at 60 %, consumption
4.6 kW). Chargers: a read of "id=cid<1125899906842723 + 100 n>" answers charger n's
status (Base64 of UTF-8 JSON: "status", "currentCurrent", "fast"; every charger starts
charging at 15.6 A); a write of "1" to the group "ocpp-<n>-<action>" starts (1: status
2), stops (2: status 5), switches fast charging on (4) or off (3) or unplugs (5: status 0)
and is reported as

  OCPP <n> <action> <status>    a charger action and the status after it

The command "energy <json>" replaces the energy values, "charger <n> <json>" a charger's
status document, "element <json>" adds an element (or replaces the one with its id).

Presence simulation: "/iphone/ssimulation" takes the objects of the "<ids>" document in its
body and "/iphone/setsimulationstatus" the "status=" line; from then on "/iphone/gsimulation"
answers simulation.xml with those objects and that status in place of the file's. Both are
echoed and reported as

  SIMULATION ids <id,id,...>    the objects sent
  SIMULATION status <n>         the status sent

Alert snapshots: "/iphone/getsnapshot" naming snapshot=<n> answers the file
snapshots/<n>.png (or .jpg) of the profile folder; without one it answers 404.

Firmware: "/iphone/firmwareversion" answers the lines "SN: <--serial>" and
"CFWV: <--version>". "/iphone/dofirmwareupdate" starts an update at 0 %;
each "/iphone/firmwareupdatestatus" answers "fw status <percent>" and moves
the update on by --fw-step percent, until a status request after 100 %
finds the gateway rebooting: status 503, and the update is over. Reported as

  FIRMWARE <word> <percent>     start, status or reboot of the update

Other replies carry the body "echo <path>" followed by "|" and each extra
body line; a path ending in ".bin" gets a binary body (bytes 0..255).
Requests are framed the way the client counts: Content-Length is the number
of UTF-16 code units of the body lines plus their line ends (two for CR LF,
one for the LF that ends the lines of a document in the body, such as the
scene document of "/iphone/sscene"). Scene saving, renaming, deleting and
preview ("/iphone/sscene", "/iphone/renamescene", "/iphone/deletescene",
"/iphone/previewscenario") are echoed, so their REQUEST lines show what was
sent, one body line between each "|".

Schedules: the schedule list of "/iphone/gschedule" is read from schedules.xml
once and then kept: a schedule document of "/iphone/sschedule" (echoed like the
scene calls) changes it. A negative number adds the schedule under the next free
number, another number replaces that schedule, "<delete>" removes it; the
document's "enabledFrom" and "enabledTo" are listed as "fromdd" and "todd".
Reported as

  SCHEDULE <add|change|delete> <nr> <name>   the list after a schedule document
"""

import argparse
import base64
import json
import math
import os
import re
import socket
import ssl
import sys
import struct
import threading
import time
import xml.etree.ElementTree as ElementTree
import zlib

MARKER = "§ENDRESULT§".encode("utf-8")
READY = b"NEXTCOMMAND"
ACCEPTED_SERVER = "ORvix Server/1.0"


def say(text):
    with OUT_LOCK:
        sys.stdout.write(text + "\n")
        sys.stdout.flush()


OUT_LOCK = threading.Lock()

# (path, web service call named in the body or None, file)
SERVED = [
    ("/iphone/proxygeturl", "/iphone/getconfigproxy.php", "config.xml"),
    ("/iphone/proxygeturl", "/iphone/getprofilesproxy.php", "profiles.txt"),
    ("/iphone/proxygeturlP", "/iphone/getalertlog.php", "alertlog.xml"),
    ("/iphone/scenes", None, "scenes.xml"),
    ("/iphone/gscene", None, "scene.xml"),
    ("/iphone/addscene", None, "newscene.xml"),
    ("/iphone/gcommands", None, "commands.xml"),
    ("/iphone/gschedule", None, "schedules.xml"),
    ("/iphone/gschactions", None, "scheduleactions.xml"),
    ("/iphone/gsimulation", None, "simulation.xml"),
]
IMAGE_CALL = "/iphone/getImage.php"


def served_file(path, extra):
    """The file of the profile folder that answers a request, or None."""
    if path == "/iphone/proxygeturlP" and IMAGE_CALL in extra:
        arguments = " ".join(extra)
        found = re.search(r"imageID=(\d+)", arguments)
        return os.path.join("images", found.group(1) + ".png") if found else None
    if path == "/iphone/gstatistic":
        found = re.search(r"sid=(\d+)", " ".join(extra))
        return os.path.join("statistics", found.group(1) + ".xml") if found else None
    for served_path, call, name in SERVED:
        if path != served_path:
            continue
        if call is None or any(line.startswith(call) for line in extra):
            return name
    return None


SNAPSHOT_CALL = "/iphone/getsnapshot"


def snapshot_file(profiles, extra):
    """The picture of the profile folder that answers a snapshot request, or None."""
    found = re.search(r"snapshot=(\d+)", " ".join(extra))
    if not found:
        return None
    for ending in (".png", ".jpg"):
        name = os.path.join("snapshots", found.group(1) + ending)
        if os.path.exists(os.path.join(profiles, name)):
            return name
    return os.path.join("snapshots", found.group(1) + ".png")


def content_type(name):
    if name.endswith(".png"):
        return "image/png"
    if name.endswith(".jpg"):
        return "image/jpeg"
    return "text/xml" if name.endswith(".xml") else "text/plain"


class Schedules:
    """The gateway's schedule list, from schedules.xml, changed by schedule documents."""

    def __init__(self):
        self.lock = threading.Lock()
        self.folder = None
        self.root = None

    def _load(self, folder):
        if folder != self.folder:
            self.folder = folder
            self.root = ElementTree.parse(os.path.join(folder, "schedules.xml")).getroot()

    def _listed(self):
        return [entry for entry in self.root if entry.tag == "schedule"]

    def document(self, folder):
        with self.lock:
            self._load(folder)
            return ElementTree.tostring(self.root, encoding="utf-8")

    def save(self, folder, lines):
        with self.lock:
            self._load(folder)
            try:
                document = [line for line in lines if not line.startswith("md5=")]
                entry = ElementTree.fromstring("\n".join(document))
                nr = int(entry.findtext("nr"))
            except (ElementTree.ParseError, TypeError, ValueError):
                say("SCHEDULE malformed")
                return
            listed = self._listed()
            same = [old for old in listed if int(old.findtext("nr")) == nr]
            if entry.find("delete") is not None:
                for old in same:
                    self.root.remove(old)
                say("SCHEDULE delete %d" % nr)
                return
            for field, listed_as in (("enabledFrom", "fromdd"), ("enabledTo", "todd")):
                element = entry.find(field)
                if element is not None:
                    element.tag = listed_as
            if nr < 0:
                nr = 1 + max([int(old.findtext("nr")) for old in listed] + [-1])
                entry.find("nr").text = str(nr)
                self.root.append(entry)
                say("SCHEDULE add %d %s" % (nr, entry.findtext("name")))
                return
            for old in same:
                self.root.remove(old)
            self.root.append(entry)
            say("SCHEDULE change %d %s" % (nr, entry.findtext("name")))


class Thermostats:
    """The peer's thermostats, by number, as the gateway runs them."""

    MODES = {1: 2, 2: 5, 3: 0, 11: 6, 12: 3}

    def __init__(self):
        self.lock = threading.Lock()
        self.units = {}

    def _unit(self, number):
        return self.units.setdefault(number, {
            "canOperate": 1, "currentFanSpeed": 2, "setFanSpeed": -1,
            "iconState": 0, "heatCoolState": 1, "HVACcontrolMode": 0,
            "currentTemp": 20.5, "setPoint": 21.0})

    @staticmethod
    def _text(unit):
        return ",".join("%s=%s" % (key, value) for key, value in unit.items())

    def status(self, key):
        """The Base64 status of "rtc<n>", or None for another key."""
        found = re.fullmatch(r"rtc(\d+)", key)
        if not found:
            return None
        with self.lock:
            text = self._text(self._unit(int(found.group(1))))
        return base64.b64encode(text.encode("utf-8")).decode("ascii")

    def command(self, group):
        """Applies "rtc<n>,<command>,<argument>,0.0"; the new status text, or None."""
        found = re.fullmatch(r"rtc(\d+),(-?\d+),(-?\d+),0\.0", group)
        if not found:
            return None
        number, command, argument = (int(part) for part in found.groups())
        with self.lock:
            unit = self._unit(number)
            if command in self.MODES:
                unit["iconState"] = self.MODES[command]
            elif command == 4:
                unit["setPoint"] = round(unit["setPoint"] + 0.5 * argument, 1)
            elif command == 6:
                unit["heatCoolState"] = argument
            elif command == 7:
                unit["setFanSpeed"] = max(-1, min(3, unit["setFanSpeed"] + argument))
            elif command == 99:
                unit["HVACcontrolMode"] = argument
            return "%d %s" % (number, self._text(unit))


class SonosPlayers:
    """The peer's Sonos players, by udn, each with its status documents."""

    COMMAND = re.compile(r"execcommandSONOS(.+?)\u00a7([A-Z]+)(.*)")

    def __init__(self):
        self.lock = threading.Lock()
        self.players = {}

    def _player(self, udn):
        return self.players.setdefault(udn, {"playing": True, "muted": False, "volume": 30})

    def status(self, key):
        """The Base64 document of "sonosext-<udn>" or "sonosbas-<udn>", or None."""
        found = re.fullmatch(r"sonos(ext|bas)-(.+)", key)
        if not found:
            return None
        kind, udn = found.groups()
        with self.lock:
            player = dict(self._player(udn))
        doc = {
            "meta": {
                "tx1": "Blue in Green", "tx2": "Kind of Blue", "tx3": "Miles Davis",
                "img": "http://127.0.0.1/art/blue.png", "curpos": 65000,
                "duration": 337000, "group_name": "Living room",
            },
            "base": {
                "status": ("X" if player["playing"] else "-") + "xxx1-x",
                "online": True, "muted": player["muted"], "volume": player["volume"],
            },
        }
        if kind == "ext":
            doc["ext"] = {
                "plinfo": [
                    {"icon": "fav", "name": "Morning jazz", "iid": "17", "com": "FAV"},
                    {"icon": "pl", "name": "Dinner", "iid": "4", "com": "PL"},
                ],
                "grinfo": [
                    {"device_name": "Kitchen", "device_id": "RINCON_KITCHEN", "inc": False,
                     "device_mute": False, "device_volume": 20},
                    {"device_name": "Living room", "device_id": udn, "inc": True,
                     "device_mute": player["muted"], "device_volume": player["volume"]},
                ],
            }
        text = json.dumps(doc, ensure_ascii=False).encode("utf-8")
        return base64.b64encode(text).decode("ascii")

    def command(self, group, value):
        """Applies a player's command; the report line, or None for another group."""
        found = self.COMMAND.fullmatch(group)
        if not found:
            return None
        udn, word, _ = found.groups()
        with self.lock:
            player = self._player(udn)
            if word in ("PLAY", "PAUSE"):
                player["playing"] = word == "PLAY"
            elif word in ("MUTE", "UNMUTE"):
                player["muted"] = word == "MUTE"
            elif word == "SVOLUME" and value.isdigit():
                player["volume"] = int(value)
        return "%s %s %s" % (udn, word, value)


class EnergyManager:
    """The peer's energy manager: its elements, chart pages, energy values and chargers."""

    ALL_VALUES = "cid844424930131972"
    CHARGER_BASE = 1125899906842723
    COMMAND = re.compile(r'\{"id":(\d+),"(enable|prio)":(true|false)\}')
    CHARGER_ACTION = re.compile(r"ocpp-(\d+)-(\d)")

    def __init__(self):
        self.lock = threading.Lock()
        self.elements = [
            {"id": 844424930131973, "name": "House battery", "subtype": 0, "active": True,
             "enabled": True, "allow_enable": False, "prio": False, "allow_prio": False,
             "finish_ot": -1, "scheduled_ot": -1},
            {"id": 844424930131974, "name": "Dishwasher", "subtype": 3, "active": False,
             "enabled": True, "allow_enable": True, "prio": False, "allow_prio": True,
             "finish_ot": -1, "scheduled_ot": 1330},
            {"id": 844424930131975, "name": "Washing machine", "subtype": 4, "active": True,
             "enabled": True, "allow_enable": True, "prio": True, "allow_prio": True,
             "finish_ot": 1645, "scheduled_ot": -1},
            {"id": 844424930131976, "name": "Car charger", "subtype": 1, "active": False,
             "enabled": False, "allow_enable": True, "prio": False, "allow_prio": True,
             "finish_ot": -1, "scheduled_ot": -1},
        ]
        self.values = {"A": 1.2, "B": 3.4, "C": -0.8, "D": 6.0, "E": 10.0, "F": 4.6}
        self.chargers = {}

    @staticmethod
    def _base64(document):
        text = json.dumps(document, ensure_ascii=False).encode("utf-8")
        return base64.b64encode(text).decode("ascii")

    def _element(self, sid):
        return next((e for e in self.elements if e["id"] == sid), None)

    def _charger(self, number):
        return self.chargers.setdefault(
            number, {"status": 2, "currentCurrent": 15.6, "fast": False})

    def element_json(self, fields):
        """The answer to "/semjson": (status, body)."""
        try:
            sid = int(fields.get("sid", ""))
        except ValueError:
            return 404, ""
        with self.lock:
            if sid == 0:
                return 200, json.dumps(self.elements)
            element = self._element(sid)
            return (200, json.dumps(element)) if element else (404, "")

    def command(self, lines):
        """Applies a "/semset" command: (status, body, report line or None)."""
        for line in lines:
            found = self.COMMAND.fullmatch(line)
            if not found:
                continue
            sid, what, flag = int(found.group(1)), found.group(2), found.group(3) == "true"
            with self.lock:
                element = self._element(sid)
                if element is None:
                    return 404, "", None
                element["enabled" if what == "enable" else "prio"] = flag
                return 200, json.dumps(element), "%d %s %s" % (sid, what, found.group(3))
        return 400, "", None

    @staticmethod
    def chart(split):
        """The chart page of "/semcharts": the phases summed, or split."""
        hours = list(range(0, 24))
        production = [max(0.0, round(4.5 * (1 - abs(h - 13) / 7.0), 2)) for h in hours]
        consumption = [round(0.6 + 0.5 * (h % 6 == 0) + 1.4 * (18 <= h <= 21), 2)
                       for h in hours]
        if split:
            series = [("Phase %d" % n, [round(c / 3 + 0.1 * n, 2) for c in consumption])
                      for n in (1, 2, 3)]
        else:
            series = [("Consumption", consumption)]
        return "".join([
            "<!-- INSERT --><!-- GRID3 -->", "<!-- SPLIT -->" if split else "",
            "<div id=\"semchart\" style=\"font-family:sans-serif\">",
            "<h3 style=\"margin:4px 8px\">Energy today</h3>",
            "<canvas id=\"c\" width=\"600\" height=\"300\" ",
            "style=\"width:100%;height:auto\"></canvas></div><script>",
            "const production=", json.dumps(production), ";",
            "const series=", json.dumps(series), ";",
            "const cv=document.getElementById('c');const g=cv.getContext('2d');",
            "const W=cv.width,H=cv.height,m=30,pad=5;",
            "const sx=i=>m+i*(W-m-10)/23,sy=v=>H-m-v*(H-m-pad)/5;",
            "g.strokeStyle='#ccc';g.fillStyle='#555';g.font='11px sans-serif';",
            "for(let v=0;v<=5;v++){g.beginPath();g.moveTo(m,sy(v));g.lineTo(W-10,sy(v));",
            "g.stroke();g.fillText(v+' kW',0,sy(v)+4);}",
            "for(let h=0;h<24;h+=3)g.fillText(h+':00',sx(h)-10,H-12);",
            "g.beginPath();g.moveTo(sx(0),sy(0));production.forEach((v,i)=>g.lineTo(sx(i),sy(v)));",
            "g.lineTo(sx(23),sy(0));g.closePath();g.fillStyle=colors.production.fill;g.fill();",
            "g.strokeStyle=colors.production.stroke;g.stroke();",
            "const strokes=[colors.consumption.stroke,colors.aconsumption.stroke,",
            "colors.annotation1.stroke];",
            "series.forEach((s,k)=>{g.beginPath();g.lineWidth=2;g.strokeStyle=strokes[k%3];",
            "s[1].forEach((v,i)=>i?g.lineTo(sx(i),sy(v)):g.moveTo(sx(i),sy(v)));g.stroke();",
            "g.fillStyle=strokes[k%3];g.fillText(s[0],W-120,20+14*k);});",
            "document.title='orvix energy chart';</script>",
        ])

    def status(self, key):
        """The Base64 energy values or charger status of a key, or None."""
        with self.lock:
            if key == self.ALL_VALUES:
                return self._base64(self.values)
            found = re.fullmatch(r"cid(\d+)", key)
            if not found:
                return None
            number, rest = divmod(int(found.group(1)) - self.CHARGER_BASE, 100)
            if rest != 0 or number < 1:
                return None
            return self._base64(self._charger(number))

    def charger_action(self, group, value):
        """Applies "ocpp-<n>-<action>"; the report line, or None for another group."""
        found = self.CHARGER_ACTION.fullmatch(group)
        if not found or value != "1":
            return None
        number, action = int(found.group(1)), int(found.group(2))
        with self.lock:
            charger = self._charger(number)
            if action == 1:
                charger["status"] = 2
            elif action == 2:
                charger["status"] = 5
            elif action in (3, 4):
                charger["fast"] = action == 4
            elif action == 5:
                charger["status"] = 0
            return "%d %d %d" % (number, action, charger["status"])

    def set_values(self, text):
        with self.lock:
            self.values = json.loads(text)

    def set_charger(self, number, text):
        with self.lock:
            self.chargers[number] = json.loads(text)

    def set_element(self, text):
        element = json.loads(text)
        with self.lock:
            self.elements = [e for e in self.elements if e["id"] != element["id"]]
            self.elements.append(element)


def album_art_png(side=240):
    """An album cover as PNG bytes: a record on a blue-to-teal sleeve, its edges smoothed."""
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    def mix(a, b, t):
        t = min(1.0, max(0.0, t))
        return tuple(x + (y - x) * t for x, y in zip(a, b))

    # By the distance from the middle in quarter pixels: the record's colour and how much of
    # the sleeve shows through at its rim.
    label, hole, disc = (230, 160, 40), (20, 20, 24), (30, 30, 36)
    rings = []
    for quarter in range(int(side * 3)):
        r = quarter / 4.0
        groove = 14 if int(r / 3) % 2 else 0
        colour = mix((disc[0] + groove, disc[1] + groove, disc[2] + groove), label,
                     0.12 * side - r)
        colour = mix(colour, hole, 0.03 * side - r)
        rings.append((colour, min(1.0, max(0.0, r - 0.36 * side))))
    centre = (side - 1) / 2.0
    rows = []
    for y in range(side):
        row = bytearray(b"\x00")
        dy = (y - centre) ** 2
        for x in range(side):
            colour, rim = rings[int(4 * math.sqrt((x - centre) ** 2 + dy))]
            mixed = (x + y) / (2.0 * side)
            sleeve = (30 + 20 * mixed, 70 + 110 * mixed, 160 - 20 * mixed)
            row.extend(int(c + (t - c) * rim) for c, t in zip(colour, sleeve))
        rows.append(bytes(row))
    return (b"\x89PNG\r\n\x1a\n"
            + chunk(b"IHDR", struct.pack(">IIBBBBB", side, side, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(b"".join(rows))) + chunk(b"IEND", b""))


_album_art = []


def album_art():
    """The album cover, made on first use (it takes a moment)."""
    if not _album_art:
        _album_art.append(album_art_png())
    return _album_art[0]


class Faults:
    def __init__(self):
        self.lock = threading.Lock()
        self.delay_ms = 0
        self.silence = False
        self.once = {}
        self.refused = {}

    def refusal(self, path):
        with self.lock:
            return self.refused.get(path)

    def take(self, name):
        with self.lock:
            return self.once.pop(name, None)

    def set_once(self, name, value):
        with self.lock:
            self.once[name] = value

    def clear(self):
        with self.lock:
            self.delay_ms = 0
            self.silence = False
            self.once = {}
            self.refused = {}


class Simulation:
    """The presence simulation as the client last set it: objects and status (None: the file's)."""

    def __init__(self):
        self.lock = threading.Lock()
        self.ids = None
        self.status = None

    def take(self, path, extra):
        """Keeps what a save or status request sets."""
        with self.lock:
            if path == "/iphone/ssimulation":
                self.ids = re.findall(r"<id>(-?\d+)</id>", "\n".join(extra))
                say("SIMULATION ids " + ",".join(self.ids))
            elif path == "/iphone/setsimulationstatus":
                for line in extra:
                    if line.startswith("status="):
                        self.status = line[len("status="):]
                        say("SIMULATION status " + self.status)

    def answer(self, payload):
        """The file's simulation reply with the objects and status set since."""
        with self.lock:
            text = payload.decode("utf-8")
            if self.status is not None:
                text = re.sub(r"<status>[^<]*</status>", "", text)
                text = text.replace("<simulation>", "<simulation><status>%s</status>"
                                    % self.status, 1)
            if self.ids is not None:
                text = re.sub(r"<id>[^<]*</id>", "", text)
                ids = "".join("<id>%s</id>" % i for i in self.ids)
                text = text.replace("</simulation>", ids + "</simulation>", 1)
            return text.encode("utf-8")


class Firmware:
    """The gateway's firmware update: started, then a step further at every status request."""

    def __init__(self, step):
        self.step = step
        self.lock = threading.Lock()
        self.percent = None  # None: no update under way

    def reply(self, path, args):
        """(status, body) for a firmware request, or None for other paths."""
        with self.lock:
            if path == "/iphone/firmwareversion":
                text = "SN: %s\r\nCFWV: %s\r\n" % (args.serial, args.version)
                return 200, text.encode("utf-8")
            if path == "/iphone/dofirmwareupdate":
                self.percent = 0
                say("FIRMWARE start 0")
                return 200, b"update started\nfw status 0\n"
            if path == "/iphone/firmwareupdatestatus":
                if self.percent is None or self.percent >= 100:
                    self.percent = None
                    say("FIRMWARE reboot 100")
                    return 503, b""
                self.percent = min(100, self.percent + self.step)
                say("FIRMWARE status %d" % self.percent)
                return 200, ("update\nfw status %d\n" % self.percent).encode("utf-8")
        return None


class Peer:
    def __init__(self, args):
        self.args = args
        self.faults = Faults()
        self.status_lines = []
        self.status_lock = threading.Lock()
        self.connections = set()
        self.conn_lock = threading.Lock()
        self.profiles = args.profiles
        self.thermostats = Thermostats()
        self.sonos = SonosPlayers()
        self.energy = EnergyManager()
        self.firmware = Firmware(args.fw_step)
        self.schedules = Schedules()
        self.simulation = Simulation()
        # The sample profile's energy page: the meter's power in W and its phases powered.
        self.values = {"3/0/1": "4600", "3/0/11": "1", "3/0/12": "1", "3/0/13": "1"}
        self.values_lock = threading.Lock()

    # ---- commands -------------------------------------------------------
    def command(self, line):
        parts = line.rstrip("\r\n").split(" ", 2)
        if parts[0] == "status":
            with self.status_lock:
                self.status_lines.append(line.rstrip("\r\n")[len("status "):])
        elif parts[0] == "statusfile" and len(parts) >= 2:
            with open(line.rstrip("\r\n")[len("statusfile "):], encoding="utf-8") as lines:
                queued = [text.rstrip("\r\n") for text in lines if text.strip()]
            with self.status_lock:
                self.status_lines.extend(queued)
        elif parts[0] == "fault" and len(parts) >= 2:
            name = parts[1]
            value = parts[2] if len(parts) > 2 else ""
            if name == "delay":
                self.faults.delay_ms = int(value)
            elif name == "silence":
                self.faults.silence = True
            else:
                self.faults.set_once(name, value)
        elif parts[0] == "refuse" and len(parts) >= 3:
            with self.faults.lock:
                self.faults.refused[parts[1]] = int(parts[2])
        elif parts[0] == "clear":
            self.faults.clear()
        elif parts[0] == "dropall":
            with self.conn_lock:
                for conn in list(self.connections):
                    try:
                        conn.shutdown(socket.SHUT_RDWR)
                    except OSError:
                        pass
        elif parts[0] == "energy" and len(parts) >= 2:
            self.energy.set_values(line.rstrip("\r\n")[len("energy "):])
        elif parts[0] == "charger" and len(parts) >= 3:
            self.energy.set_charger(int(parts[1]), parts[2])
        elif parts[0] == "element" and len(parts) >= 2:
            self.energy.set_element(line.rstrip("\r\n")[len("element "):])
        elif parts[0] == "value" and len(parts) >= 3:
            with self.values_lock:
                self.values[parts[1]] = parts[2]
        elif parts[0] == "profiles" and len(parts) >= 2:
            self.profiles = line.rstrip("\r\n")[len("profiles "):]
        elif parts[0] == "quit":
            return False
        return True

    # ---- one connection -------------------------------------------------
    def serve(self, raw, context):
        try:
            conn = context.wrap_socket(raw, server_side=True)
        except (ssl.SSLError, OSError):
            raw.close()
            return
        with self.conn_lock:
            self.connections.add(conn)
        say("CONNECTED")
        reader = conn.makefile("rb")
        try:
            self.session(conn, reader)
        except (ssl.SSLError, OSError, ValueError):
            pass
        finally:
            with self.conn_lock:
                self.connections.discard(conn)
            try:
                conn.close()
            except OSError:
                pass
            say("CLOSED")

    def session(self, conn, reader):
        persistent = False
        while True:
            line = reader.readline()
            if not line:
                return
            text = line.decode("utf-8").rstrip("\r\n")
            if persistent and text == "*":
                say("POLL")
                if self.faults.silence:
                    continue
                long_block = self.faults.take("longblock")
                if long_block is not None:
                    # No end marker: the block goes on until the client gives up on it.
                    conn.sendall(b"#" + b"x" * int(long_block))
                    continue
                if not self.answer(conn, self.status_block()):
                    return
                continue
            if not text.startswith("POST "):
                continue
            path = text[5:]
            body = self.read_request(reader, path)
            if body is None:
                return
            if self.faults.silence:
                say("REQUEST %s %s" % (path, "|".join(body[4:])))
                continue
            if path == "setPC":
                if not self.start_persistent(conn, body):
                    return
                persistent = True
                continue
            if not self.reply(conn, path, body, persistent):
                return
            if not persistent:
                return

    def read_request(self, reader, path):
        said = 0
        while True:
            line = reader.readline()
            if not line:
                return None
            text = line.decode("utf-8").rstrip("\r\n")
            if text == "":
                break
            if text.lower().startswith("content-length:"):
                said = int(text.split(":", 1)[1])
        lines = []
        counted = 0
        while counted < said:
            line = reader.readline()
            if not line:
                return None
            text = line.decode("utf-8").rstrip("\r\n")
            lines.append(text)
            # Documents inside the body (scenes, schedules) end their lines with LF alone.
            ending = len(line) - len(line.rstrip(b"\r\n"))
            counted += len(text.encode("utf-16-le")) // 2 + ending
        if counted != said:
            say("BADLENGTH %s %d %d" % (path, said, counted))
        return lines

    def credentials_ok(self, body):
        wanted = [
            "username=" + self.args.user,
            "password=" + self.args.password,
            "sk=" + self.args.sharedkey,
        ]
        return body[:3] == wanted

    def head(self, status, content_type, length, extra=""):
        server = self.faults.take("server")
        forced = self.faults.take("status")
        announced = self.faults.take("length")
        if forced:
            status = int(forced)
        if announced:
            length = int(announced)
        head = "HTTP/1.1 %d %s\r\n" % (status, "OK" if status < 300 else "Other")
        head += "Server: %s\r\n" % (server if server else ACCEPTED_SERVER)
        head += "Content-Type: %s\r\n" % content_type
        head += "Content-Length: %d\r\n" % length
        head += extra
        head += "\r\n"
        return head.encode("utf-8"), announced is not None

    def start_persistent(self, conn, body):
        say("REQUEST setPC " + "|".join(body[4:]))
        if not self.credentials_ok(body):
            say("BADCREDENTIALS setPC")
            head, _ = self.head(401, "text/plain", 0)
            self.answer(conn, head)
            return False
        line = ("Persistant OK %s\r\n" % self.args.version).encode("utf-8")
        head, cut = self.head(200, "text/plain", len(line))
        if cut:
            self.answer(conn, head)
            return False
        say("PERSISTENT")
        # The first end marker and "NEXTCOMMAND" tell the client it may post.
        return self.answer(conn, head + line + MARKER + READY)

    def reply(self, conn, path, body, persistent):
        extra = body[4:]
        say("REQUEST %s %s" % (path, "|".join(extra)))
        if not self.credentials_ok(body):
            say("BADCREDENTIALS " + path)
            head, _ = self.head(401, "text/plain", 0)
            return self.answer(conn, head + (MARKER + READY if persistent else b""))
        refused = self.faults.refusal(path)
        if refused is not None:
            head, _ = self.head(refused, "text/plain", 0)
            return self.answer(conn, head + (MARKER + READY if persistent else b""))
        self.simulation.take(path, extra)
        profiles = self.profiles
        name = served_file(path, extra) if profiles else None
        if profiles and path == SNAPSHOT_CALL:
            name = snapshot_file(profiles, extra)
        thermostat = None if name else self.thermostat_reply(path, extra)
        firmware = None if name else self.firmware.reply(path, self.args)
        status = 200
        if firmware is not None:
            status, payload = firmware
            kind = "text/plain"
        elif profiles and path == "/iphone/gschedule":
            payload, kind = self.schedules.document(profiles), "text/xml"
            say("SERVED schedules.xml")
        elif name:
            try:
                with open(os.path.join(profiles, name), "rb") as served:
                    payload = served.read()
                kind = content_type(name)
                if path == "/iphone/gsimulation":
                    payload = self.simulation.answer(payload)
                say("SERVED " + name)
            except OSError:
                payload, kind, status = b"", "text/plain", 404
                say("MISSING " + name)
        elif path == "/iphone/proxysonosimage":
            payload, kind = album_art(), "image/png"
        elif path in ("/semjson", "/semset", "/semcharts"):
            status, text = self.energy_reply(path, extra)
            payload, kind = text.encode("utf-8"), "text/plain"
        elif path == "/iphone/sschedule" and profiles:
            self.schedules.save(profiles, extra)
            payload = "|".join(["echo " + path] + extra).encode("utf-8")
            kind = "text/plain"
        elif path.endswith(".bin"):
            payload, kind = bytes(range(256)), "application/octet-stream"
        elif thermostat is not None:
            payload, kind = thermostat, "text/plain"
        else:
            payload = "|".join(["echo " + path] + extra).encode("utf-8")
            kind = "text/plain"
        simu = "SimuStatus: Playback\r\n" if self.faults.take("simu") is not None else ""
        head, cut = self.head(status, kind, len(payload), simu)
        if cut:
            self.answer(conn, head)
            return False
        if persistent:
            return self.answer(conn, head + payload + MARKER + READY)
        return self.answer(conn, head + payload)

    def energy_reply(self, path, extra):
        """The answer to an energy-manager request: (status, text)."""
        fields = dict(line.split("=", 1) for line in extra if "=" in line)
        if path == "/semjson":
            return self.energy.element_json(fields)
        if path == "/semcharts":
            # One line "sum=<0|1>,lang=..,phase=..,chart=..".
            options = dict(item.split("=", 1) for line in extra for item in line.split(",")
                           if "=" in item)
            return 200, self.energy.chart(options.get("sum", "1") == "0")
        status, text, report = self.energy.command(extra)
        if report:
            say("SEM " + report)
        return status, text

    def device_status(self, key):
        """The status value of a thermostat, a Sonos player, a charger, the energy values or
        a key set by the "value" command, or None."""
        for source in (self.thermostats, self.sonos, self.energy):
            value = source.status(key)
            if value is not None:
                return value
        with self.values_lock:
            return self.values.get(key)

    def thermostat_reply(self, path, extra):
        """The answer to a thermostat or Sonos read, or None; their writes are applied."""
        fields = dict(line.split("=", 1) for line in extra if "=" in line)
        if path == "/iphone/status" and "id" in fields:
            value = self.device_status(fields["id"])
            if value is not None:
                return ("statusgroup:%s\nvalue: %s\n" % (fields["id"], value)).encode("utf-8")
        if path == "/iphone/mstatus":
            answers = []
            for line in extra:
                value = self.device_status(line[3:]) if line.startswith("id=") else None
                if value is not None:
                    answers.append("id: %s\nvalue: %s\n" % (line[3:], value))
            if answers:
                return "".join(answers).encode("utf-8")
        if path == "/iphone/send" and "group" in fields:
            changed = self.thermostats.command(fields["group"])
            if changed is not None:
                say("THERMOSTAT " + changed)
            player = self.sonos.command(fields["group"], fields.get("value", ""))
            if player is not None:
                say("SONOS " + player)
            charger = self.energy.charger_action(fields["group"], fields.get("value", ""))
            if charger is not None:
                say("OCPP " + charger)
        return None

    def status_block(self):
        with self.status_lock:
            lines, self.status_lines = self.status_lines, []
        return b"#" + "".join(l + "\n" for l in lines).encode("utf-8") + MARKER

    def answer(self, conn, data):
        if self.faults.delay_ms:
            time.sleep(self.faults.delay_ms / 1000.0)
        if self.faults.take("drop") is not None:
            conn.shutdown(socket.SHUT_RDWR)
            return False
        if self.faults.take("split") is not None and MARKER in data:
            # Cut between the two bytes of the first section sign of the marker.
            cut = data.index(MARKER) + 1
            conn.sendall(data[:cut])
            time.sleep(0.15)
            conn.sendall(data[cut:])
            return True
        conn.sendall(data)
        return True


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--port", type=int, default=0)
    parser.add_argument("--cert", required=True)
    parser.add_argument("--key", required=True)
    parser.add_argument("--user", default="u")
    parser.add_argument("--password", default="p")
    parser.add_argument("--sharedkey", default="k")
    parser.add_argument("--version", default="2010005")
    parser.add_argument("--serial", default="ORX0001234",
                        help="the serial number the firmware information names")
    parser.add_argument("--fw-step", type=int, default=25,
                        help="percent an update moves on at every status request")
    parser.add_argument("--profiles", default="",
                        help="folder whose files answer configuration and list requests")
    args = parser.parse_args()

    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.minimum_version = ssl.TLSVersion.TLSv1_2
    context.maximum_version = ssl.TLSVersion.TLSv1_2
    context.load_cert_chain(args.cert, args.key)

    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    listener.bind(("127.0.0.1", args.port))
    listener.listen(16)
    peer = Peer(args)

    def accept_loop():
        while True:
            try:
                raw, _ = listener.accept()
            except OSError:
                return
            threading.Thread(target=peer.serve, args=(raw, context), daemon=True).start()

    threading.Thread(target=accept_loop, daemon=True).start()
    say("PORT %d" % listener.getsockname()[1])
    for line in sys.stdin:
        if not peer.command(line):
            break
        # Tests wait for this before they rely on the command.
        say("DONE " + line.rstrip("\r\n"))
    listener.close()


if __name__ == "__main__":
    main()
