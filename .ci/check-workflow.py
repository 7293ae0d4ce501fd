"""Holds .github/workflows/ci.yml to what a release must be (python3-yaml):

- the release job needs every other job, all of which build or test;
- every archive the README publishes (cmake/Readme.cmake) is, with its
  .sha256 file, uploaded by the job that runs .ci/run, downloaded by the
  release job, attested (the archive) and attached by gh release create;
- the release job may write id-token and attestations;
- the windows job's Visual Studio and Ninja legs each run .ci/windows.cmake,
  which checks the skips of the tree 'windows' and compares meow.exe of two
  build trees;
- the debian job runs the whole of .ci/run;
- no job or step continues on error, and every action is pinned by commit.

Run from the project's root; prints each fault and exits 1 where there is one.
"""

import fnmatch
import re
import shlex
import subprocess
import sys

import yaml

WORKFLOW = ".github/workflows/ci.yml"


def published_archives():
    """The README's published archives (cmake/Readme.cmake), <version> as a version."""
    names = subprocess.run(["cmake", "-DREADME=README.md", "-P", "cmake/Readme.cmake"],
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
    debian_runs = [str(s.get("run", "")).strip() for s in jobs.get("debian", {}).get("steps", [])]
    if "bash .ci/run" not in debian_runs:
        faults.append("the debian job does not run the whole of .ci/run ('bash .ci/run')")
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
