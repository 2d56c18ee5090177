#!/usr/bin/python3
"""RTSP test server on 127.0.0.1: GStreamer's RTSP server through Python GI.

Serves a live test picture (videotestsrc) as H.264 at rtsp://127.0.0.1:<port>/cam, over
UDP and over TCP-interleaved, whichever the client asks for. Prints "PORT <n>" once it
listens and "CLIENT" for each client that connects. Run with Debian's own Python 3, which
has the gi module.

  --width W --height H --fps F   the picture (default 640x480 at 10 frames a second)
  --pattern NAME                 videotestsrc's pattern (default "smpte", colour bars)
  --auth basic|digest            ask for --user and --password (default "viewer" and
                                 "s3cret pass"); wrong credentials get 401
"""
import argparse
import sys

import gi

gi.require_version("Gst", "1.0")
gi.require_version("GstRtspServer", "1.0")
gi.require_version("GstRtsp", "1.0")
from gi.repository import GLib, Gst, GstRtsp, GstRtspServer  # noqa: E402


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--width", type=int, default=640)
    parser.add_argument("--height", type=int, default=480)
    parser.add_argument("--fps", type=int, default=10)
    parser.add_argument("--pattern", default="smpte")
    parser.add_argument("--auth", choices=["basic", "digest"])
    parser.add_argument("--user", default="viewer")
    parser.add_argument("--password", default="s3cret pass")
    args = parser.parse_args()

    Gst.init(None)
    server = GstRtspServer.RTSPServer()
    server.set_address("127.0.0.1")
    server.set_service("0")

    factory = GstRtspServer.RTSPMediaFactory()
    factory.set_launch(
        "( videotestsrc is-live=true pattern=%s ! video/x-raw,width=%d,height=%d,framerate=%d/1 "
        "! videoconvert ! openh264enc bitrate=1000000 gop-size=%d ! h264parse "
        "! rtph264pay name=pay0 pt=96 config-interval=1 )"
        % (args.pattern, args.width, args.height, args.fps, args.fps * 2))
    factory.set_shared(True)

    if args.auth:
        auth = GstRtspServer.RTSPAuth()
        token = GstRtspServer.RTSPToken()
        token.set_string(GstRtspServer.RTSP_TOKEN_MEDIA_FACTORY_ROLE, "viewer")
        if args.auth == "basic":
            auth.add_basic(GstRtspServer.RTSPAuth.make_basic(args.user, args.password), token)
            auth.set_supported_methods(GstRtsp.RTSPAuthMethod.BASIC)
        else:
            auth.add_digest(args.user, args.password, token)
            auth.set_supported_methods(GstRtsp.RTSPAuthMethod.DIGEST)
        server.set_auth(auth)
        permissions = GstRtspServer.RTSPPermissions()
        permissions.add_permission_for_role("viewer", "media.factory.access", True)
        permissions.add_permission_for_role("viewer", "media.factory.construct", True)
        factory.set_permissions(permissions)

    server.get_mount_points().add_factory("/cam", factory)
    server.connect("client-connected", lambda *a: say("CLIENT"))
    if server.attach(None) == 0:
        sys.stderr.write("cannot listen\n")
        return 1
    say("PORT %d" % server.get_bound_port())
    GLib.MainLoop().run()
    return 0


def say(text):
    sys.stdout.write(text + "\n")
    sys.stdout.flush()


if __name__ == "__main__":
    sys.exit(main())
