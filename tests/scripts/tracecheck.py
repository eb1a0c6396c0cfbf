"""Searches over a headless run's JSON-lines trace, shared by the gameplay_*.sh checks."""
import json
import sys


class Trace:
    def __init__(self, path):
        with open(path) as f:
            self.lines = [json.loads(l) for l in f]

    def __len__(self):
        return len(self.lines)

    def __getitem__(self, i):
        return self.lines[i]

    @staticmethod
    def _matches(line, kind, fields):
        return line["type"] == kind and all(line.get(k) == v for k, v in fields.items())

    def at(self, kind, start=0, **fields):
        """Index of the first matching line from start on; exits the check if there is none."""
        for i in range(start, len(self.lines)):
            if self._matches(self.lines[i], kind, fields):
                return i
        sys.exit(f"no {kind} {fields} after trace line {start}")

    def between(self, kind, start, end, **fields):
        """Matching lines (not indices) in lines[start:end]."""
        return [l for l in self.lines[start:end] if self._matches(l, kind, fields)]

    def where(self, kind, **fields):
        """Indices of all matching lines."""
        return [i for i, l in enumerate(self.lines) if self._matches(l, kind, fields)]

    def shown(self, obj, index, initially=True):
        """Whether obj is shown (its own active flag) after lines[:index + 1], from its show/hide
        lines; objects built active write none until they change."""
        state = initially
        for l in self.lines[: index + 1]:
            if l["type"] in ("show", "hide") and l.get("object") == obj:
                state = l["type"] == "show"
        return state
