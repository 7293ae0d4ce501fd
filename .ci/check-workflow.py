"""Holds .github/workflows/ci.yml to what a release must be (python3-yaml):

- the release job needs every other job, all of which build or test;
- every archive the README publishes (tests/Readme.cmake) is, with its
  .sha256 file, uploaded by the job that runs .ci/run, downloaded by the
  release job, attested (the archive) and attached by gh release create;
- the release job may write id-token and attestations;
- the windows job's Visual Studio and Ninja legs each run .ci/windows.cmake,
  which checks the skips of the tree 'windows' and compares meow.exe of two
  build trees;
- the debian job runs the whole of .ci/run, on every event the workflow
  runs on (no if: on the job, its step or a job it needs);
- the release job's tag check, run with a tag of another version, fails,
  and passes with the project's own, before anything is attested or
  published;
- the shipped-exe job runs .ci/shipped-exe.cmake, whose golden report is
  the Windows one, on the tree shipped-exe;
- every command that .ci/windows.cmake and .ci/shipped-exe.cmake run stops
  them where it fails;
- the windows job keeps, on failure, what its messages name: build/run.out,
  the test runs, the unpacked archive and both programs that it compares;
- no job or step continues on error, and every action is pinned by commit.

Run from the project's root; prints each fault and exits 1 where there is one.
"""

import fnmatch
import os
import re
import shlex
import subprocess
import sys

import yaml

WORKFLOW = ".github/workflows/ci.yml"


def published_archives():
    """The README's published archives (tests/Readme.cmake), <version> as a version."""
    names = subprocess.run(["cmake", "-DREADME=README.md", "-P", "tests/Readme.cmake"],
                           check=True, capture_output=True, text=True).stderr.split()
    return [name.replace("<version>", "1.2.3") for name in names]


def covers(patterns, path):
    """Whether a pattern (a glob, or a directory ending in /) takes in path."""
    for pattern in patterns:
        if pattern.endswith("/") and path.startswith(pattern):
            return True
        if fnmatch.fnmatchcase(path, pattern):
            return True
    return False


def lines(value):
    return [line.strip() for line in str(value or "").splitlines() if line.strip()]


def steps_using(job, action):
    return [s for s in job.get("steps", []) if str(s.get("uses", "")).startswith(action + "@")]


def windows_faults(job):
    """What the windows job lacks of its two legs and their steps."""
    faults = []
    legs = job.get("strategy", {}).get("matrix", {}).get("generator", [])
    for leg in ("Visual Studio", "Ninja"):
        condition = f"matrix.generator == '{leg}'"
        runs = [str(s.get("run", "")) for s in job.get("steps", []) if s.get("if", condition) == condition]
        if leg not in legs or not any(re.search(r"^ *cmake .*-P \.ci/windows\.cmake", r, re.M) for r in runs):
            faults.append(f"the windows job has no {leg} leg that runs .ci/windows.cmake")
    with open(".ci/windows.cmake", encoding="utf-8") as file:
        script = "\n".join(line for line in file if not line.lstrip().startswith("#"))
    if not re.search(r"-DTREE=windows\s+-P \"\$\{top\}/tests/check_skips\.cmake\"", script):
        faults.append(".ci/windows.cmake runs no skip check on the tree 'windows'")
    compare = re.search(r"compare_files\s+(\S+)\s+(\S+)\)", script)
    if not compare or compare.group(1) == compare.group(2):
        faults.append(".ci/windows.cmake compares no meow.exe of two build trees")
    return faults


def tag_check_faults(release):
    """The release job's tag check, run with another version's tag and with its own."""
    steps = release.get("steps", [])
    checks = [i for i, s in enumerate(steps) if "TAG" in s.get("env", {}) and "CMakeLists.txt" in str(s.get("run", ""))]
    if not checks:
        return ["the release job has no step that checks the tag against CMakeLists.txt"]
    later = [i for i, s in enumerate(steps)
             if str(s.get("uses", "")).startswith("actions/attest@") or "gh release" in str(s.get("run", ""))]
    faults = []
    if later and min(later) < checks[0]:
        faults.append("the release job attests or publishes before it checks the tag")
    with open("CMakeLists.txt", encoding="utf-8") as file:
        version = re.search(r"^project\(meow VERSION ([0-9.]+)", file.read(), re.M).group(1)
    script = str(steps[checks[0]]["run"])
    for tag, passes in ((f"v{version}", True), (f"v{version}.1", False), ("v0.0.0", False)):
        result = subprocess.run(["bash", "-eo", "pipefail", "-c", script], env=dict(os.environ, TAG=tag),
                                capture_output=True, text=True, check=False)
        if (result.returncode == 0) != passes:
            faults.append(f"the release job's tag check {'refuses' if passes else 'lets through'} the tag {tag}")
    return faults


def script_faults():
    """Every command the Windows scripts run stops them where it fails."""
    faults = []
    for name in (".ci/windows.cmake", ".ci/shipped-exe.cmake"):
        with open(name, encoding="utf-8") as file:
            script = "\n".join(line for line in file if not line.lstrip().startswith("#"))
        for call in re.findall(r"execute_process\(([^)]*)\)", script):
            if not re.search(r"COMMAND_ERROR_IS_FATAL\s+ANY\b", call):
                faults.append(f"{name}: an execute_process that goes on where its command fails")
    with open(".ci/shipped-exe.cmake", encoding="utf-8") as file:
        golden = set(re.findall(r"tests/(report-[a-z-]+\.txt)", file.read()))
    if golden != {"report-windows.txt"}:
        faults.append(f".ci/shipped-exe.cmake compares with {', '.join(sorted(golden))}, not report-windows.txt")
    return faults


def main():
    with open(WORKFLOW, encoding="utf-8") as file:
        jobs = yaml.safe_load(file)["jobs"]
    faults = []

    release = jobs.get("release")
    if release is None:
        print(f"{WORKFLOW}: no release job")
        return 1
    needs = release.get("needs", [])
    needs = [needs] if isinstance(needs, str) else needs
    for name in jobs:
        if name != "release" and name not in needs:
            faults.append(f"the release job does not need the job '{name}'")

    archives = published_archives()
    if not archives:
        faults.append("README.md's table publishes no archive")

    downloads = steps_using(release, "actions/download-artifact")
    if len(downloads) != 1:
        faults.append("the release job does not download one artifact")
        downloads = [{"with": {}}]
    artifact = downloads[0].get("with", {}).get("name")
    directory = str(downloads[0].get("with", {}).get("path", ".")).rstrip("/")
    uploaded = []
    for job in jobs.values():
        for step in steps_using(job, "actions/upload-artifact"):
            if step.get("with", {}).get("name") == artifact and "if" not in step:
                uploaded += lines(step["with"].get("path"))
    if not uploaded:
        faults.append(f"no job uploads the artifact '{artifact}' that the release job downloads")

    attested = []
    for step in steps_using(release, "actions/attest"):
        attested += lines(step.get("with", {}).get("subject-path"))
    attached = []
    for step in release.get("steps", []):
        run = str(step.get("run", ""))
        if "gh release create" in run:
            words = shlex.split(run.replace("\n", " "))
            attached += [w for w in words if w.startswith(directory + "/")]

    for archive in archives:
        for name in (archive, archive + ".sha256"):
            if not covers(uploaded, "build/packages/" + name):
                faults.append(f"{name} is not uploaded (paths: {', '.join(uploaded)})")
            if not covers(attached, f"{directory}/{name}"):
                faults.append(f"{name} is not attached to the release ({', '.join(attached)})")
        if not covers(attested, f"{directory}/{archive}"):
            faults.append(f"{archive} is not attested ({', '.join(attested)})")

    permissions = release.get("permissions", {})
    for permission in ("id-token", "attestations"):
        if permissions.get(permission) != "write":
            faults.append(f"the release job may not write {permission}")
    faults += windows_faults(jobs.get("windows", {}))
    debian = jobs.get("debian", {})
    ci_steps = [s for s in debian.get("steps", []) if str(s.get("run", "")).strip() == "bash .ci/run"]
    if not ci_steps:
        faults.append("the debian job does not run the whole of .ci/run ('bash .ci/run')")
    debian_needs = debian.get("needs", [])
    debian_needs = [debian_needs] if isinstance(debian_needs, str) else debian_needs
    for where in [debian] + ci_steps + [jobs.get(n, {}) for n in debian_needs]:
        if "if" in where:
            faults.append(f"the debian job's .ci/run is skipped where '{where['if']}' is false")
    faults += tag_check_faults(release)
    faults += script_faults()
    shipped = [str(s.get("run", "")) for s in jobs.get("shipped-exe", {}).get("steps", [])]
    if not any(re.search(r"-DTREE=shipped-exe .*-P \S*\.ci/shipped-exe\.cmake", r) for r in shipped):
        faults.append("the shipped-exe job does not run .ci/shipped-exe.cmake on the tree shipped-exe")
    kept = []
    for step in steps_using(jobs.get("windows", {}), "actions/upload-artifact"):
        if step.get("if") == "failure()":
            kept += lines(step.get("with", {}).get("path"))
    for path in ("build/run.out", "build/release/tests/runs/report/stdout", "build/again/tests/runs/report/stdout",
                 "build/release/unpacked/meow-1.2.3-windows-x86_64/bin/meow.exe", "build/release/meow.exe",
                 "build/again/meow.exe", "build/release/Release/meow.exe", "build/again/Release/meow.exe"):
        if not covers(kept, path) and not any(covers(kept, path[:i]) for i in range(len(path)) if path[i] == "/"):
            faults.append(f"the windows job keeps no {path} on failure")
    for name, job in jobs.items():
        for where in [job] + job.get("steps", []):
            if where.get("continue-on-error", False) is not False:
                faults.append(f"the job '{name}' continues on error")
            uses = str(where.get("uses", ""))
            if uses and not re.search(r"@[0-9a-f]{40}$", uses):
                faults.append(f"the job '{name}' uses {uses}, which is not pinned by commit")

    for fault in faults:
        print(f"{WORKFLOW}: {fault}")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
