"""Real desktops for the end-to-end checks, each started and stopped by the check itself.

- Openbox: a plain X window manager, on an Xvfb of the size asked for.
- Weston: a Wayland compositor that runs the game through Xwayland, as GNOME and KDE sessions
  run X11 programs. It runs nested, as a window on an Xvfb with its x11 backend: the headless
  backend's Xwayland crashes on XTest input.

Each one looks like harness.XServer to harness.Game: display, env() and stop().
"""

import os
import shutil
import subprocess
import tempfile
import time

from harness import CheckFailed, XServer, _die_with_parent, end_process, wait_for


def _root_property(env, name):
    out = subprocess.run(["xprop", "-root", name], env=env, stdout=subprocess.PIPE,
                         stderr=subprocess.DEVNULL, timeout=10).stdout.decode()
    return out.startswith(name) and "not found" not in out and "no such atom" not in out


class Openbox:
    """Openbox on a private Xvfb of `size` pixels."""

    def __init__(self, size="1280x1024"):
        self.xvfb = XServer(size)
        self.display = self.xvfb.display
        self.config = tempfile.mkdtemp(prefix="zorvane-openbox-")
        try:
            self.process = subprocess.Popen(
                ["openbox", "--sm-disable"], env=dict(self.env(), HOME=self.config,
                                                      XDG_CONFIG_HOME=self.config),
                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, preexec_fn=_die_with_parent)
            # The window manager is up once it has named itself on the root window.
            wait_for("Openbox to manage the screen",
                     lambda: _root_property(self.env(), "_NET_SUPPORTING_WM_CHECK"), 20)
        except BaseException:
            self.stop()
            raise

    def env(self):
        return self.xvfb.env()

    def stop(self):
        end_process(getattr(self, "process", None))
        self.xvfb.stop()
        shutil.rmtree(self.config, ignore_errors=True)


class Weston:
    """Weston nested on a private Xvfb, its outputs `size` pixels, with Xwayland; the game's
    DISPLAY is Xwayland's."""

    def __init__(self, size="1280x1024"):
        self.xvfb = XServer(size)
        width, height = size.split("x")
        self.runtime = tempfile.mkdtemp(prefix="zorvane-weston-")
        os.chmod(self.runtime, 0o700)
        self.log = os.path.join(self.runtime, "weston.log")
        env = dict(self.xvfb.env(), XDG_RUNTIME_DIR=self.runtime)
        env.pop("WAYLAND_DISPLAY", None)
        try:
            self.process = subprocess.Popen(
                ["weston", "--backend=x11-backend.so", "--xwayland", "--width=" + width,
                 "--height=" + height, "--socket=wayland-zorvane", "--idle-time=0",
                 "--log=" + self.log],
                env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                preexec_fn=_die_with_parent)
            self.display = wait_for("Weston's Xwayland", self._xwayland_display, 30)
        except BaseException:
            self.stop()
            raise

    def _xwayland_display(self):
        if self.process.poll() is not None:
            raise CheckFailed("weston exited: %s" % self._log_tail())
        try:
            with open(self.log, encoding="utf-8", errors="replace") as f:
                text = f.read()
        except FileNotFoundError:
            return None
        marker = "xserver listening on display "
        at = text.rfind(marker)
        if at < 0:
            return None
        return text[at + len(marker):].split()[0]

    def _log_tail(self):
        try:
            with open(self.log, encoding="utf-8", errors="replace") as f:
                return f.read()[-600:]
        except FileNotFoundError:
            return "(no log)"

    def env(self):
        env = dict(os.environ)
        env["DISPLAY"] = self.display
        env["XDG_RUNTIME_DIR"] = self.runtime
        env.pop("WAYLAND_DISPLAY", None)
        return env

    def stop(self):
        end_process(getattr(self, "process", None))
        self.xvfb.stop()
        shutil.rmtree(self.runtime, ignore_errors=True)


class PipeWire:
    """A PipeWire sound server of our own, as a desktop session runs it: pipewire, its session
    manager wireplumber (which needs a session bus: a private dbus-daemon) and its PulseAudio
    server pipewire-pulse, in a private XDG_RUNTIME_DIR, no systemd, with one null sink that
    stands for the speakers. env() is what a program needs to play into it."""

    SINK = "zorvane_speakers"

    def __init__(self):
        self.runtime = tempfile.mkdtemp(prefix="zorvane-pipewire-")
        os.chmod(self.runtime, 0o700)
        self.processes = []
        self.bus = os.path.join(self.runtime, "bus")
        self._configure_wireplumber()
        try:
            for command in (["dbus-daemon", "--session", "--nofork", "--nopidfile",
                             "--address=unix:path=" + self.bus],
                            ["pipewire"], ["wireplumber"], ["pipewire-pulse"]):
                program = command[0]
                with open(os.path.join(self.runtime, program + ".log"), "wb") as log:
                    self.processes.append(subprocess.Popen(
                        command, env=self.env(), stdout=log, stderr=log,
                        preexec_fn=_die_with_parent))
                if program == "dbus-daemon":
                    wait_for("the session bus", lambda: os.path.exists(self.bus), 20)
                if program == "pipewire":
                    wait_for("the PipeWire socket", lambda: os.path.exists(
                        os.path.join(self.runtime, "pipewire-0")), 20)
            wait_for("the PulseAudio server of PipeWire",
                     lambda: self.pactl("info", check=False) is not None, 20)
            self.pactl("load-module", "module-null-sink", "sink_name=" + self.SINK)
        except BaseException:
            self.stop()
            raise

    def _configure_wireplumber(self):
        """wireplumber's own configuration less its Bluetooth monitor: there are no Bluetooth
        headsets to find, and the monitor asks systemd-logind for the seat, which a chroot or
        a container does not have (wireplumber then exits: "failed to start systemd logind
        monitor")."""
        folder = os.path.join(self.runtime, "config", "wireplumber")
        os.makedirs(folder)
        with open("/usr/share/wireplumber/wireplumber.conf") as f:
            lines = [line for line in f if "bluetooth.lua" not in line]
        with open(os.path.join(folder, "wireplumber.conf"), "w") as f:
            f.writelines(lines)

    def env(self):
        env = dict(os.environ)
        env["XDG_RUNTIME_DIR"] = self.runtime
        env["XDG_CONFIG_HOME"] = os.path.join(self.runtime, "config")
        env["DBUS_SESSION_BUS_ADDRESS"] = "unix:path=" + os.path.join(self.runtime, "bus")
        for name in ("PULSE_SERVER", "PIPEWIRE_REMOTE"):
            env.pop(name, None)
        return env

    def pactl(self, *args, check=True):
        """pactl's output as text; None (or a failed check) when it fails."""
        for process in self.processes:
            if process.poll() is not None:
                raise CheckFailed("%s exited: %s" % (process.args[0], self.log(process.args[0])))
        result = subprocess.run(["pactl"] + list(args), env=self.env(), stdout=subprocess.PIPE,
                                stderr=subprocess.PIPE, timeout=20)
        if result.returncode != 0:
            if check:
                raise CheckFailed("pactl %s failed: %s" % (" ".join(args),
                                                           result.stderr.decode().strip()))
            return None
        return result.stdout.decode()

    def log(self, program):
        with open(os.path.join(self.runtime, program + ".log"), "rb") as f:
            return f.read()[-600:].decode(errors="replace")

    def stop(self):
        for process in reversed(self.processes):
            end_process(process)
        shutil.rmtree(self.runtime, ignore_errors=True)
