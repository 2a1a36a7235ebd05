#!/usr/bin/env python3
"""Builds the two Debian packages from a build tree with CPack, unpacks them into a
throw-away root and checks what a machine would get: the files, the manual pages, the
desktop entry, the AppStream data, the maintainer scripts and the service unit, whose
own command line then starts the packaged server, answered by the packaged zxtool.

usage: check_packages.py BUILD_DIR     (exit 77: dpkg is missing here)
"""
import glob
import gzip
import os
import re
import shlex
import shutil
import subprocess
import sys
import tempfile

SKIP = 77
failures = []


def check(ok, what):
    print(("ok   " if ok else "FAIL ") + what)
    if not ok:
        failures.append(what)
    return ok


def run(cmd, **kw):
    return subprocess.run(cmd, capture_output=True, text=True, **kw)


def field(deb, name):
    return run(["dpkg-deb", "-f", deb, name]).stdout.strip()


def unpack(deb, root):
    subprocess.run(["dpkg-deb", "-x", deb, root], check=True)
    control = os.path.join(root, "DEBIAN")
    subprocess.run(["dpkg-deb", "-e", deb, control], check=True)
    return control


def files_of(deb):
    out = run(["dpkg-deb", "-c", deb]).stdout
    paths = []
    for line in out.splitlines():
        path = line.split(None, 5)[5].split(" -> ")[0]
        if not path.endswith("/"):
            paths.append(path[2:] if path.startswith("./") else path.lstrip("/"))
    return paths


def env_file(path):
    """KEY="value" lines, as systemd's EnvironmentFile= and a shell both read them."""
    values = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            key, _, value = line.partition("=")
            values[key.strip()] = shlex.split(value)[0] if value.strip() else ""
    return values


def unit_sections(path):
    sections, current = {}, None
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            m = re.fullmatch(r"\[(.+)\]", line)
            if m:
                current = sections.setdefault(m.group(1), {})
                continue
            key, _, value = line.partition("=")
            current.setdefault(key, []).append(value)
    return sections


def exec_words(command, env):
    """systemd's expansion: ${X} is one word, $X splits at blanks into zero or more."""
    words = []
    for word in shlex.split(command):
        m = re.fullmatch(r"\$\{(\w+)\}", word)
        if m:
            words.append(env.get(m.group(1), ""))
            continue
        m = re.fullmatch(r"\$(\w+)", word)
        if m:
            words.extend(env.get(m.group(1), "").split())
            continue
        words.append(word)
    return words


def man_page(root, name):
    path = os.path.join(root, "usr/share/man/man1", name + ".1.gz")
    if not check(os.path.isfile(path), "manual page " + name + "(1)"):
        return ""
    with gzip.open(path, "rt", encoding="utf-8") as f:
        return f.read().replace("\\-", "-")


def check_station(deb, root, work):
    control = unpack(deb, root)
    files = set(files_of(deb))
    check(field(deb, "Package") == "zentrix", "station package is named zentrix")
    depends = field(deb, "Depends")
    check("libqt6widgets6" in depends and "libc6" in depends,
          "station dependencies found by shlibdeps: " + depends)
    for path in ["usr/bin/zentrix", "usr/bin/zxtool", "usr/libexec/zentrix/zxtool-gui",
                 "usr/share/zentrix/conf1.dat", "usr/share/zentrix/conf2.dat",
                 "usr/share/applications/zentrix.desktop",
                 "usr/share/icons/hicolor/scalable/apps/zentrix.svg",
                 "usr/share/metainfo/zentrix.metainfo.xml",
                 "usr/share/doc/zentrix/copyright", "usr/share/doc/zentrix/changelog.gz"]:
        check(path in files, "station installs /" + path)
    stray = [f for f in files if not f.startswith("usr/") or f.startswith("usr/local/")
             or "zentrix-server" in f]
    check(not stray, "station has nothing outside /usr nor the server's files: " + repr(stray))
    for path in ["usr/share/zentrix/conf1.dat", "usr/share/zentrix/conf2.dat"]:
        full = os.path.join(root, path)
        check(os.path.isfile(full) and os.path.getsize(full) > 100000,
              "message file /" + path + " has its lines")
    check(not os.path.exists(os.path.join(control, "postinst")),
          "station needs no maintainer scripts")

    desktop = os.path.join(root, "usr/share/applications/zentrix.desktop")
    if shutil.which("desktop-file-validate"):
        r = run(["desktop-file-validate", desktop])
        check(r.returncode == 0 and not r.stdout.strip(),
              "desktop-file-validate: " + (r.stdout + r.stderr).strip())
    else:
        print("skip desktop-file-validate: desktop-file-utils is not installed")
    entry = dict(line.split("=", 1) for line in open(desktop, encoding="utf-8")
                 if "=" in line and not line.startswith("#"))
    program = entry.get("Exec", "").split()[0] if entry.get("Exec") else ""
    check(os.path.isfile(os.path.join(root, "usr/bin", program)),
          "the menu entry starts a packaged program: " + program)
    check(os.path.isfile(os.path.join(root, "usr/share/icons/hicolor/scalable/apps",
                                      entry.get("Icon", "").strip() + ".svg")),
          "the menu entry's icon is in the package")
    if shutil.which("appstreamcli"):
        # The id is the desktop file's name, not a reverse domain name: the network
        # has no domain of its own to put there.
        r = run(["appstreamcli", "validate", "--no-net", "--pedantic",
                 os.path.join(root, "usr/share/metainfo/zentrix.metainfo.xml")])
        issues = [l for l in r.stdout.splitlines() if re.match(r"[EWIP]: ", l)
                  and "cid-desktopapp-is-not-rdns" not in l]
        check(not issues and "cid-desktopapp-is-not-rdns" in r.stdout or r.returncode == 0,
              "appstreamcli validate: " + ("; ".join(issues) or "clean"))
    else:
        print("skip appstreamcli validate: appstream is not installed")

    r = run([os.path.join(root, "usr/bin/zentrix"), "--help"], env=dict(os.environ, DISPLAY=""))
    check(r.returncode == 0 and "--root DIR" in r.stdout,
          "packaged zentrix --help answers without a display")
    page = man_page(root, "zentrix")
    check("--home" in page and "XDG_DATA_HOME" in page, "zentrix(1) has the options and folders")
    # zxtool hands the help (and the commands that draw) to its installed companion.
    r = run([os.path.join(root, "usr/bin/zxtool"), "--help"], env=dict(os.environ, DISPLAY=""))
    check(r.returncode == 0 and "boleto --convenio" in r.stdout and "sql [--base" in r.stdout,
          "packaged zxtool --help lists the commands of both programs: "
          + (r.stdout + r.stderr).strip()[:200])
    page = man_page(root, "zxtool")
    check("call" in page and "ZENTRIX_ROOT" in page, "zxtool(1) lists the commands")


def check_server(deb, root, work, zxtool):
    control = unpack(deb, root)
    files = set(files_of(deb))
    check(field(deb, "Package") == "zentrix-server", "server package is named zentrix-server")
    depends = field(deb, "Depends")
    for dep in ["libqt6sql6 ", "libsqlite3-0", "libqt6sql6-sqlite", "adduser"]:
        check(dep in depends + " ", "server depends on " + dep.strip() + ": " + depends)
    check("libqt6widgets6" not in depends, "server does not depend on the widgets")
    unit_path = "lib/systemd/system/zentrix-server.service"
    conf_path = "etc/zentrix-server/zentrix-server.conf"
    for path in ["usr/bin/zentrix-server", unit_path, conf_path,
                 "usr/share/doc/zentrix-server/copyright"]:
        check(path in files, "server installs /" + path)
    conffiles = open(os.path.join(control, "conffiles")).read().split()
    check(conffiles == ["/" + conf_path], "the settings file is the package's one conffile")
    for script in ["postinst", "prerm", "postrm"]:
        path = os.path.join(control, script)
        ok = os.path.isfile(path) and os.access(path, os.X_OK)
        check(ok and run(["sh", "-n", path]).returncode == 0, script + " is a valid script")
    postinst = open(os.path.join(control, "postinst")).read()
    postrm = open(os.path.join(control, "postrm")).read()
    check("rm -rf \"$STATE\"" in postrm and "purge" in postrm,
          "purge removes the database folder")

    unit = unit_sections(os.path.join(root, unit_path))
    service = unit.get("Service", {})
    user = service.get("User", [""])[0]
    check(user == "zentrix-server" and "SERVICE_USER=" + user in postinst,
          "the unit's user (" + user + ") is the one postinst creates")
    check(service.get("StateDirectory") == ["zentrix-server"],
          "the unit owns /var/lib/zentrix-server")
    check(service.get("EnvironmentFile") == ["/" + conf_path],
          "the unit reads the packaged settings file")
    check(unit.get("Install", {}).get("WantedBy") == ["multi-user.target"],
          "the unit starts with the machine")
    check("StandardOutput" not in service and "StandardError" not in service,
          "the log goes to the journal")
    if shutil.which("systemd-analyze"):
        # The unit names its program by its installed path: verify it in the unpacked
        # root, beside a copy of this machine's units that it orders itself after.
        for folder in ["/lib/systemd/system", "/usr/lib/systemd/system"]:
            if os.path.isdir(folder) and not os.path.islink(folder):
                run(["cp", "-rn", folder + "/.", os.path.join(root, "lib/systemd/system")])
        r = run(["systemd-analyze", "verify", "--root=" + root, "--man=no",
                 "/" + unit_path])
        noise = [l for l in (r.stdout + r.stderr).splitlines()
                 if "zentrix-server.service" in l]
        check(r.returncode == 0 and not noise,
              "systemd-analyze verify: " + ("; ".join(noise) or "clean"))
    else:
        print("skip systemd-analyze verify: systemd is not installed")

    settings = env_file(os.path.join(root, conf_path))
    check(settings.get("ZX_LISTEN", "").startswith("127.0.0.1:"),
          "the server answers on loopback by default")
    check(settings.get("ZX_DB", "").startswith("/var/lib/zentrix-server/"),
          "the database is in the service's folder")
    page = man_page(root, "zentrix-server")
    check("--listen" in page and "/etc/zentrix-server" in page,
          "zentrix-server(1) has the options and the service files")

    # The unit's own command, with the database and port of this test.
    settings.update(ZX_DB=os.path.join(work, "server.db"), ZX_LISTEN="127.0.0.1:0")
    words = exec_words(service["ExecStart"][0], settings)
    check(words[0] == "/usr/bin/zentrix-server", "the unit runs /usr/bin/zentrix-server")
    words[0] = os.path.join(root, words[0].lstrip("/"))
    server = subprocess.Popen(words, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    try:
        line = server.stdout.readline().strip()
        m = re.fullmatch(r"listening (\S+):(\d+)", line)
        if not check(m is not None, "the unit's command starts the server: " + line):
            server.kill()
            print(server.stderr.read())
            return
        base = "http://%s:%s/" % (m.group(1), m.group(2))
        r = run([zxtool, "call", "--base", base, "kv1", "getResp"], timeout=60)
        check(r.returncode == 0, "packaged zxtool call kv1 getResp answers: "
              + (r.stdout + r.stderr).strip()[:200])
    finally:
        server.terminate()
        try:
            server.wait(timeout=20)
        except subprocess.TimeoutExpired:
            server.kill()
    check(server.returncode == 0, "the server ends cleanly on SIGTERM (systemctl stop)")


def lintian(debs):
    if not shutil.which("lintian"):
        print("skip lintian: not installed")
        return
    r = run(["lintian", "--fail-on", "error", "--display-info"] + debs, timeout=600)
    print(r.stdout + r.stderr)
    errors = [l for l in r.stdout.splitlines() if l.startswith("E:")]
    check(r.returncode == 0 and not errors, "lintian reports no errors")


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    build = os.path.abspath(sys.argv[1])
    if not shutil.which("dpkg-deb") or not shutil.which("dpkg-shlibdeps"):
        print("SKIP: dpkg-deb or dpkg-shlibdeps (dpkg-dev) missing: Debian packages cannot be built here")
        return SKIP
    with tempfile.TemporaryDirectory(prefix="zx-packaging-") as work:
        out = os.path.join(work, "out")
        r = run(["cpack", "--config", os.path.join(build, "CPackConfig.cmake"), "-B", out],
                cwd=build, timeout=600)
        if r.returncode != 0:
            print(r.stdout + r.stderr)
            check(False, "cpack builds the packages")
            return 1
        debs = sorted(glob.glob(os.path.join(out, "*.deb")))
        names = [os.path.basename(d) for d in debs]
        version = open(os.path.join(build, "packaging", "changelog")).readline().split("(")[1].split(")")[0]
        expected = ["zentrix-server_%s_amd64.deb" % version, "zentrix_%s_amd64.deb" % version]
        if not check(names == expected, "cpack builds %s: %s" % (expected, names)):
            return 1
        server_deb, station_deb = debs
        station_root = os.path.join(work, "station-root")
        server_root = os.path.join(work, "server-root")
        check_station(station_deb, station_root, work)
        check_server(server_deb, server_root, work, os.path.join(station_root, "usr/bin/zxtool"))
        lintian(debs)
    print("%d failure(s)" % len(failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
