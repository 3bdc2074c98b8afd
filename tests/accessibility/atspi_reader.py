#!/usr/bin/python3
"""A screen reader's client of the app through AT-SPI, for the tests.

It reads as Orca does: libatspi's event loop runs, so libatspi keeps what it has read of each
object (name, description, states, children) and changes it only when the app sends an event.
A client that read without its event loop would see fresh values every time and hide any
event the app fails to send.

The test talks to it on standard input and output, one JSON object a line each way:

  {"cmd": "sync"}                    every event the app sent before now, then
                                     {"events": [...]}; each event: type, source (path),
                                     detail1, detail2 and, when it names an object, child
  {"cmd": "snapshot", "window": P}   what the client holds of window P and everything under
                                     it, depth first: {"cached": [...], "fresh": [...]}, the
                                     cached as the client had it, the fresh read anew (after
                                     which the client holds that)
  {"cmd": "press", "path": P}        the object's first action ("Press"), through AT-SPI
  {"cmd": "focus", "path": P}        grabs the focus for the object, through AT-SPI
  {"cmd": "quit"}

It first prints {"ready": true} once it listens, or {"error": "..."} and ends if it cannot.
"""

import json
import os
import sys

try:
    import gi

    gi.require_version("Atspi", "2.0")
    from gi.repository import Atspi, GLib
except Exception as error:  # no pyatspi stack here: the test says so and is skipped
    print(json.dumps({"error": "cannot load libatspi through GObject introspection: %s" % error}),
          flush=True)
    sys.exit(3)

APP_PID = int(sys.argv[1])
events = []


def path_of(accessible):
    return accessible.path if accessible is not None else None


def on_event(event):
    record = {
        "type": event.type,
        "source": path_of(event.source),
        "detail1": event.detail1,
        "detail2": event.detail2,
    }
    if isinstance(event.any_data, Atspi.Accessible):
        record["child"] = path_of(event.any_data)
    events.append(record)


def app():
    desktop = Atspi.get_desktop(0)
    # The desktop's list of apps comes from the registry: read it afresh each time.
    desktop.clear_cache()
    for i in range(desktop.get_child_count()):
        candidate = desktop.get_child_at_index(i)
        if candidate is not None and candidate.get_process_id() == APP_PID:
            return candidate
    return None


def find(path):
    root = app()
    if root is None:
        return None
    stack = [root]
    while stack:
        node = stack.pop()
        if node.path == path:
            return node
        for i in range(node.get_child_count()):
            child = node.get_child_at_index(i)
            if child is not None:
                stack.append(child)
    return None


def record(node, fresh):
    """What the client holds of a node; fresh: read anew first."""
    if fresh:
        node.clear_cache()
    states = sorted(s.value_nick for s in node.get_state_set().get_states())
    try:
        extents = node.get_extents(Atspi.CoordType.SCREEN)
        box = [extents.x, extents.y, extents.width, extents.height]
    except Exception:
        box = None
    children = []
    for i in range(node.get_child_count()):
        child = node.get_child_at_index(i)
        children.append(path_of(child))
    row = {
        "path": node.path,
        "role": node.get_role().value_nick,
        "name": node.get_name(),
        "description": node.get_description(),
        "states": states,
        "extents": box,
        "children": children,
    }
    if "Value" in node.get_interfaces():
        row["value"] = node.get_current_value()
    return row


def walk(window_path, fresh):
    window = find(window_path)
    rows = []
    if window is None:
        return rows

    def visit(node):
        rows.append(record(node, fresh))
        for i in range(node.get_child_count()):
            child = node.get_child_at_index(i)
            if child is not None:
                visit(child)

    visit(window)
    return rows


def reply(answer):
    sys.stdout.write(json.dumps(answer) + "\n")
    sys.stdout.flush()


def after_pending(then):
    # Below the default priority: every D-Bus message already here is dispatched first.
    GLib.idle_add(then, priority=GLib.PRIORITY_LOW)


def sync(then):
    # A call the app answers after every signal it sent before: D-Bus keeps one sender's
    # messages in order. A role's name is never kept, so this always reaches the app.
    root = app()
    if root is not None:
        root.get_role_name()
    after_pending(then)


def handle(command):
    kind = command.get("cmd")
    if kind == "quit":
        Atspi.event_quit()
        return
    if kind == "sync":
        def answer():
            reply({"events": events[:]})
            del events[:]
            return False
        sync(answer)
        return
    if kind == "snapshot":
        def answer():
            cached = walk(command["window"], False)
            fresh = walk(command["window"], True)
            reply({"cached": cached, "fresh": fresh})
            return False
        sync(answer)
        return
    if kind in ("press", "focus"):
        node = find(command["path"])
        done = False
        if node is not None:
            offered = node.get_interfaces()
            if kind == "press":
                done = "Action" in offered and node.do_action(0)
            else:
                done = "Component" in offered and node.grab_focus()
        reply({"done": bool(done)})
        return
    reply({"error": "unknown command %r" % kind})


buffered = b""


def on_input(source, condition):
    global buffered
    if condition & (GLib.IO_HUP | GLib.IO_ERR):
        Atspi.event_quit()
        return False
    chunk = os.read(source, 65536)
    if not chunk:
        Atspi.event_quit()
        return False
    buffered += chunk
    while b"\n" in buffered:
        line, buffered = buffered.split(b"\n", 1)
        if line.strip():
            try:
                handle(json.loads(line))
            except Exception as error:
                reply({"error": "%s: %s" % (type(error).__name__, error)})
    return True


def main():
    listener = Atspi.EventListener.new(on_event)
    for kind in ("object:", "window:", "focus:"):
        listener.register(kind)
    GLib.io_add_watch(sys.stdin.fileno(), GLib.IO_IN | GLib.IO_HUP | GLib.IO_ERR, on_input)
    GLib.idle_add(lambda: reply({"ready": True}) or False)
    Atspi.event_main()


main()
