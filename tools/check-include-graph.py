#!/usr/bin/env python3
"""Checks the include graph of source folders: no cycle between components and no
include that climbs out of its folder.

    check-include-graph.py [--by-folder | --sources-apart] <folder> [<folder> ...]

A component is a header with the sources that implement it: Foo.h, Foo.cpp and any
source whose first include of its own folder is Foo.h (FooParts.cpp). An edge runs
from a component to every component whose header one of its files includes. A cycle
of two or more components is an error. With --by-folder each folder is one
component: the check is then between libraries, each library being a folder. So is `#include "../..."`: it reaches past the
include paths through which each library offers only what it links.

With --sources-apart a source without a header of its own is a component of its own:
for tests, tools and benchmarks, where a test file uses the fixtures it includes and is
no part of the first of them.
"""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.MULTILINE)
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".c")


def scan(folders):
    files = []
    for folder in folders:
        for root, _, names in os.walk(folder):
            files += [os.path.normpath(os.path.join(root, n)) for n in names if n.endswith(SOURCE_SUFFIXES)]
    return sorted(files)


def main():
    arguments = sys.argv[1:]
    by_folder = "--by-folder" in arguments
    sources_apart = "--sources-apart" in arguments
    files = scan([a for a in arguments if not a.startswith("--")])
    headers = [f for f in files if f.endswith((".h", ".hpp"))]
    by_suffix = {}
    for h in headers:
        parts = h.split(os.sep)
        for i in range(len(parts)):
            by_suffix.setdefault("/".join(parts[i:]), []).append(h)

    errors = []
    includes = {}
    for f in files:
        text = open(f, encoding="utf-8", errors="replace").read()
        resolved = []
        for kind, name in INCLUDE.findall(text):
            if kind == '"' and name.startswith("../"):
                errors.append("%s includes \"%s\": a relative include that leaves its folder" % (f, name))
            target = None
            if kind == '"':
                local = os.path.normpath(os.path.join(os.path.dirname(f), name))
                if local in headers:
                    target = local
            if target is None:
                candidates = by_suffix.get(os.path.normpath(name), [])
                if len(candidates) == 1:
                    target = candidates[0]
            if target is not None:
                resolved.append(target)
        includes[f] = resolved

    def component(f):
        if by_folder:
            return os.path.dirname(f)
        stem, ext = os.path.splitext(f)
        if ext in (".h", ".hpp"):
            return stem
        for suffix in (".h", ".hpp"):
            if stem + suffix in includes:
                return stem
        if sources_apart:
            return stem
        for target in includes[f]:
            if os.path.dirname(target) == os.path.dirname(f):
                return os.path.splitext(target)[0]
        return stem

    graph = {}
    for f, targets in includes.items():
        node = component(f)
        graph.setdefault(node, set())
        for t in targets:
            other = component(t)
            if other != node:
                graph[node].add(other)
                graph.setdefault(other, set())

    # Tarjan's strongly connected components, iteratively.
    index, low, on_stack, stack, cycles = {}, {}, set(), [], []
    counter = [0]
    for start in sorted(graph):
        if start in index:
            continue
        work = [(start, iter(sorted(graph[start])))]
        index[start] = low[start] = counter[0]
        counter[0] += 1
        stack.append(start)
        on_stack.add(start)
        while work:
            node, children = work[-1]
            advanced = False
            for child in children:
                if child not in index:
                    index[child] = low[child] = counter[0]
                    counter[0] += 1
                    stack.append(child)
                    on_stack.add(child)
                    work.append((child, iter(sorted(graph[child]))))
                    advanced = True
                    break
                if child in on_stack:
                    low[node] = min(low[node], index[child])
            if advanced:
                continue
            work.pop()
            if work:
                low[work[-1][0]] = min(low[work[-1][0]], low[node])
            if low[node] == index[node]:
                members = []
                while True:
                    member = stack.pop()
                    on_stack.discard(member)
                    members.append(member)
                    if member == node:
                        break
                if len(members) > 1:
                    cycles.append(sorted(members))

    for members in cycles:
        edges = ["%s -> %s" % (a, b) for a in members for b in sorted(graph[a]) if b in members]
        errors.append("include cycle between %s:\n    %s" % (", ".join(members), "\n    ".join(edges)))

    for e in errors:
        print(e)
    print("%d files, %d components, %d cycles" % (len(files), len(graph), len(cycles)))
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())
