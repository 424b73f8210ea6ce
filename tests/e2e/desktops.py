"""Real desktops for the end-to-end checks, each started and stopped by the check itself.

- Openbox: a plain X window manager, on an Xvfb of the size asked for.
- Weston: a Wayland compositor that runs the game through Xwayland, as GNOME and KDE sessions
  run X11 programs. It runs nested, as a window on an Xvfb with its x11 backend: the headless
  backend's Xwayland crashes on XTest input.
- GNOME, KWin and sway: the desktops most players run, each a Wayland compositor nested as a
  window on an Xvfb and running the game through its own Xwayland (see each class).

Each one looks like harness.XServer to harness.Game: display, env() and stop(). The nested
ones also have `host`, the Xvfb they are a window on: keys typed there reach the compositor
as a player's keyboard does, so its own shortcuts work.
"""

import glob
import grp
import os
import pwd
import shutil
import subprocess
import tempfile
import time

from harness import CheckFailed, XServer, _die_with_parent, end_process, expect, wait_for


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
        self.width, self.height = int(width), int(height)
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


# What a desktop started here keeps of the check's own environment: nothing of a session the
# check may itself run in (its buses, its X or Wayland display, its runtime folder).
KEPT_VARIABLES = ("PATH", "LANG", "LC_ALL", "TMPDIR")

# A bus of our own: anyone may own and call any name, and no service is started on demand, so
# that nothing outlives the desktop it was started for.
BUS_CONFIG = """<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>%s</type>
  <listen>unix:path=%s</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
"""


def _private_mounts(script):
    """The command that runs the shell script in a mount namespace of its own, where what it
    mounts is seen by it alone and goes with it; for a user other than root, in a user
    namespace of its own too, as the same user. Every mount is made private first; in a
    chroot, whose root is no mount point and cannot be, the script runs only when no mount is
    shared with another namespace (nothing it mounts can then reach out)."""
    prefix = ["unshare", "--mount", "--propagation", "unchanged"]
    if os.geteuid() != 0:
        prefix += ["--user", "--map-current-user"]
    private = ("mount --make-rprivate / 2>/dev/null || ! grep -q ' shared:' /proc/self/mountinfo "
               "|| { echo 'shared mounts, and / cannot be made private' >&2; exit 1; }; ")
    return prefix + ["sh", "-c", private + script]


def _write(path, text):
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def _read_env(path):
    """The variables that a program started inside a desktop wrote with `env`; None until the
    file is there."""
    try:
        with open(path, encoding="utf-8", errors="replace") as f:
            lines = f.read().splitlines()
    except FileNotFoundError:
        return None
    return dict(line.split("=", 1) for line in lines if "=" in line)


class _Nested:
    """A Wayland compositor nested as a window on a private Xvfb of `size` pixels, running X11
    programs through its own Xwayland, everything it writes in a private folder: subclasses
    start it in _start() and set display (and authority, the Xauthority file, where its
    Xwayland asks for one). The desktop is up once the Xwayland's window manager has named
    itself on the root window."""

    title = "the desktop"

    def __init__(self, size="1280x1024"):
        self.size = size
        self.width, self.height = (int(v) for v in size.split("x"))
        self.host = XServer(size)
        self.folder = tempfile.mkdtemp(prefix="zorvane-desktop-")
        os.chmod(self.folder, 0o755)
        self.log_path = os.path.join(self.folder, "desktop.log")
        self.helpers = []  # buses and the like, ended after the compositor
        self.compositor = None
        self.display = None
        self.authority = None
        try:
            self._start()
            wait_for("%s to manage Xwayland's windows" % self.title, self._managing, 60)
            self.host_keys()
        except BaseException:
            self.stop()
            raise

    def _private_env(self, **more):
        """The compositor's environment: its home, runtime folder, configuration and caches in
        the private folder, and the Xvfb as its DISPLAY."""
        env = {name: os.environ[name] for name in KEPT_VARIABLES if name in os.environ}
        for name, folder in (("HOME", "home"), ("XDG_RUNTIME_DIR", "runtime"),
                             ("XDG_CONFIG_HOME", "config"), ("XDG_CACHE_HOME", "cache"),
                             ("XDG_DATA_HOME", "data")):
            env[name] = os.path.join(self.folder, folder)
            os.makedirs(env[name], mode=0o700, exist_ok=True)
        env["DISPLAY"] = self.host.display
        env.update(more)
        return env

    def _bus(self, kind, env):
        """Starts a private D-Bus bus of `kind` (session or system); returns its address."""
        path = os.path.join(self.folder, kind + "_bus")
        config = os.path.join(self.folder, kind + "-bus.conf")
        _write(config, BUS_CONFIG % (kind, path))
        with open(os.path.join(self.folder, kind + "-bus.log"), "wb") as log:
            bus = subprocess.Popen(["dbus-daemon", "--config-file=" + config, "--nofork",
                                    "--nopidfile"], env=env, stdout=log, stderr=log,
                                   preexec_fn=_die_with_parent)
        self.helpers.append(bus)

        def listening():
            expect(bus.poll() is None, "the private %s bus exited" % kind)
            return os.path.exists(path)

        wait_for("the private %s bus" % kind, listening, 20)
        return "unix:path=" + path

    def _launch(self, command, env):
        with open(self.log_path, "ab") as log:
            self.compositor = subprocess.Popen(command, env=env, stdin=subprocess.DEVNULL,
                                               stdout=log, stderr=subprocess.STDOUT,
                                               preexec_fn=_die_with_parent)

    def log_tail(self, length=800):
        try:
            with open(self.log_path, encoding="utf-8", errors="replace") as f:
                return f.read()[-length:]
        except FileNotFoundError:
            return "(no log)"

    def check_running(self):
        expect(self.compositor is not None and self.compositor.poll() is None,
               "%s exited: %s" % (self.title, self.log_tail()))

    def _managing(self):
        self.check_running()
        return self.display and _root_property(self.env(), "_NET_SUPPORTING_WM_CHECK")

    def env(self):
        env = dict(os.environ)
        env["DISPLAY"] = self.display
        if self.authority:
            env["XAUTHORITY"] = self.authority
        else:
            env.pop("XAUTHORITY", None)
        env.pop("WAYLAND_DISPLAY", None)
        return env

    def host_keys(self, *names):
        """Types keys as a player at the keyboard does: on the Xvfb, into the compositor's
        window (the pointer over the middle of it), which hands them to its own shortcuts or
        to the focused window. A compositor that draws its own pointer (mutter) draws it
        there, over the game's stage and never over the bands beside it."""
        env = self.host.env()
        subprocess.run(["xdotool", "mousemove", str(self.width // 2), str(self.height // 2)],
                       env=env, check=True, timeout=20)
        if names:
            subprocess.run(["xdotool", "key"] + list(names), env=env, check=True, timeout=20)

    def stop(self):
        # The compositor first, so that it takes its Xwayland down and cleans up after both.
        end_process(self.compositor)
        for helper in reversed(self.helpers):
            end_process(helper)
        self.host.stop()
        shutil.rmtree(self.folder, ignore_errors=True)


class Gnome(_Nested):
    """GNOME's shell as `gnome-shell --nested --wayland`: mutter's nested backend shows the
    session as a window on the Xvfb (its monitor the Xvfb's size) and starts Xwayland, which
    asks for a cookie (its Xauthority file is in the runtime folder). It gets a private session
    bus and a private system bus; it asks the system bus for accounts, power and the network
    and does without each. It runs in a mount namespace of its own, where a tmpfs over
    /run/systemd hides the host's login sessions and seats, so that nothing of the host's
    login manager takes part. Animations are off, so that a window minimised or a workspace
    left is gone at once, and so are notification banners ("Do Not Disturb"): one tells a
    session of root that it should not be one, over the top of the screen."""

    title = "GNOME Shell"

    def _start(self):
        env = self._private_env(GSETTINGS_BACKEND="keyfile", NO_AT_BRIDGE="1",
                                MUTTER_DEBUG_DUMMY_MODE_SPECS=self.size)
        settings = os.path.join(env["XDG_CONFIG_HOME"], "glib-2.0", "settings")
        os.makedirs(settings)
        _write(os.path.join(settings, "keyfile"),
               "[org/gnome/desktop/interface]\nenable-animations=false\n"
               "[org/gnome/desktop/notifications]\nshow-banners=false\n")
        env["DBUS_SYSTEM_BUS_ADDRESS"] = self._bus("system", env)
        env["DBUS_SESSION_BUS_ADDRESS"] = self._bus("session", env)
        hide_host = ("if [ -d /run/systemd ]; then mount -t tmpfs -o mode=0755,size=64k "
                     "zorvane-no-systemd /run/systemd || exit 1; fi; "
                     "exec gnome-shell --nested --wayland")
        self._launch(_private_mounts(hide_host), env)
        self.display = wait_for("GNOME's Xwayland", self._logged_display, 60)
        runtime = env["XDG_RUNTIME_DIR"]
        self.authority = wait_for("the cookie of GNOME's Xwayland", lambda: glob.glob(
            os.path.join(runtime, ".mutter-Xwaylandauth.*")), 20)[0]
        wait_for("GNOME Shell to start", lambda: self._logged("GNOME Shell started"), 60)
        # A session starts in the overview, the windows shown small; a player leaves it first.
        self.env_bus = env["DBUS_SESSION_BUS_ADDRESS"]
        wait_for("GNOME Shell to leave the overview", self._overview_left, 20)

    def _shell(self, method, *args):
        result = subprocess.run(
            ["gdbus", "call", "--session", "--dest", "org.gnome.Shell", "--object-path",
             "/org/gnome/Shell", "--method", "org.freedesktop.DBus.Properties." + method,
             "org.gnome.Shell"] + list(args),
            env=dict(os.environ, DBUS_SESSION_BUS_ADDRESS=self.env_bus),
            stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=20)
        expect(result.returncode == 0, "GNOME Shell's %s failed: %s"
               % (method, result.stderr.decode().strip()))
        return result.stdout.decode()

    def _overview_left(self):
        self._shell("Set", "OverviewActive", "<false>")
        return "false" in self._shell("Get", "OverviewActive")

    def _logged(self, text):
        self.check_running()
        return text in self.log_tail(1 << 20)

    def _logged_display(self):
        marker = "Using public X11 display "
        text = self.log_tail(1 << 20) if self._logged(marker) else ""
        at = text.rfind(marker)
        return text[at + len(marker):].split(",")[0] if at >= 0 else None


class KWin(_Nested):
    """KDE Plasma's compositor, kwin_wayland, with its X11 windowed backend (a window on the
    Xvfb) and --xwayland, on a private session bus. The installed kwin_wayland carries the file
    capability cap_sys_resource, which a sandbox or a container may refuse to start ("Operation
    not permitted"): a copy of the binary, which carries none, runs instead. It draws with
    QPainter, as it falls back to anyway where the X server's OpenGL cannot bind pixmaps to EGL
    images. Two virtual desktops, so that there is another to go to. kwin starts a program of
    ours inside the session, which writes down the session's DISPLAY and XAUTHORITY."""

    title = "KWin"

    def _start(self):
        env = self._private_env(KWIN_COMPOSE="Q")
        _write(os.path.join(env["XDG_CONFIG_HOME"], "kwinrc"),
               "[Desktops]\nNumber=2\nRows=1\n")
        env["DBUS_SESSION_BUS_ADDRESS"] = self._bus("session", env)
        kwin = os.path.join(self.folder, "kwin_wayland")
        shutil.copyfile(shutil.which("kwin_wayland") or "/usr/bin/kwin_wayland", kwin)
        os.chmod(kwin, 0o755)
        session_env = os.path.join(self.folder, "session.env")
        reporter = os.path.join(self.folder, "report-session")
        _write(reporter, "#!/bin/sh\nenv > '%s.new' && mv '%s.new' '%s'\n"
               % (session_env, session_env, session_env))
        os.chmod(reporter, 0o755)
        self._launch([kwin, "--xwayland", "--socket", "wayland-zorvane", "--x11-display",
                      self.host.display, "--width", str(self.width), "--height",
                      str(self.height), "--no-lockscreen", reporter], env)
        found = wait_for("KWin's Xwayland", lambda: self._session(session_env), 60)
        self.display = found["DISPLAY"]
        self.authority = found.get("XAUTHORITY") or None

    def _session(self, path):
        self.check_running()
        found = _read_env(path)
        return found if found and found.get("DISPLAY") else None


class Sway(_Nested):
    """sway with wlroots' x11 backend (a window on the Xvfb), pixman's software renderer and
    Xwayland, its output the Xvfb's size, with a configuration of its own (sway's defaults:
    workspaces, tiling, floating for a window of fixed size). sway refuses to run as root: under
    root it runs as a user of its own, a uid that no account has, named in copies of
    /etc/passwd and /etc/group that a mount namespace lays over the real ones for sway alone
    (Xwayland lets in only users it can name), its folders its own. Inside the session a
    program lets the checking user's X clients in (xhost) and writes down the DISPLAY.
    swaymsg() asks sway for what its keyboard shortcuts would."""

    title = "sway"

    def _start(self):
        env = self._private_env(WLR_BACKENDS="x11", WLR_RENDERER="pixman",
                                WLR_LIBINPUT_NO_DEVICES="1")
        session_env = os.path.join(self.folder, "session.env")
        checker = pwd.getpwuid(os.getuid()).pw_name
        config = os.path.join(self.folder, "sway.conf")
        _write(config, "output * resolution %s\nxwayland force\n"
               "exec sh -c \"xhost +si:localuser:%s >/dev/null && env > '%s.new' && "
               "mv '%s.new' '%s'\"\n" % (self.size, checker, session_env, session_env,
                                           session_env))
        command = ["sway", "--config", config]
        if os.geteuid() == 0:
            command = self._as_own_user(command)
        self._launch(command, env)
        found = wait_for("sway's Xwayland", lambda: self._session(session_env), 60)
        self.display = found["DISPLAY"]
        self.socket = found["SWAYSOCK"]

    def _as_own_user(self, command):
        uid = next(n for n in range(70000, 71000) if not _named_id(n))
        name = "zorvane-sway"
        for table, line in (("passwd", "%s:x:%d:%d:sway under test:%s:/usr/sbin/nologin\n"
                             % (name, uid, uid, os.path.join(self.folder, "home"))),
                            ("group", "%s:x:%d:\n" % (name, uid))):
            with open("/etc/" + table, encoding="utf-8") as f:
                _write(os.path.join(self.folder, table), f.read() + line)
        for root, folders, files in os.walk(self.folder):
            for entry in [root] + [os.path.join(root, f) for f in files]:
                os.chown(entry, uid, uid)
        own = ("mount --bind '{0}/passwd' /etc/passwd && mount --bind '{0}/group' /etc/group && "
               "exec setpriv --reuid={1} --regid={1} --clear-groups --pdeathsig SIGTERM \"$@\""
               .format(self.folder, uid))
        return _private_mounts(own) + ["sh"] + command

    def _session(self, path):
        self.check_running()
        found = _read_env(path)
        return found if found and found.get("DISPLAY") and found.get("SWAYSOCK") else None

    def swaymsg(self, *args):
        result = subprocess.run(["swaymsg", "--socket", self.socket] + list(args),
                                stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=20)
        expect(result.returncode == 0, "swaymsg %s failed: %s" % (
            " ".join(args), (result.stdout + result.stderr).decode().strip()))
        return result.stdout.decode()


def _named_id(number):
    """Whether a user or a group has this number."""
    for lookup in (pwd.getpwuid, grp.getgrgid):
        try:
            lookup(number)
            return True
        except KeyError:
            pass
    return False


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
