#!/usr/bin/env python3
"""check_layers.py on a small made-up tree: clean, it passes; each kind of fault planted in it
fails the check and is named."""
import contextlib
import io
import os
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_layers  # noqa: E402

DOCS = """# Floors

## Floors

| floor | libraries | what it is | may use |
|---|---|---|---|
| 1 | `ma_game`, `ma_tool` | the game | floors 0–1 |
| 0 | `ma_platform_log`, `ma_platform_core`, `ma_platform_web` | the engine | floor 0 |

## Libraries

| library | folders | its headers use (PUBLIC) | its sources also use (PRIVATE) |
|---|---|---|---|
| `ma_game` | `game` | `ma_platform_core` | `ma_platform_log` |
| `ma_tool` | `tool` | – | `ma_game` |
| `ma_platform_core` | `platform/core` | – | `ma_platform_log` |
| `ma_platform_log` | `platform/log` | – | – |
| `ma_platform_web` | `platform/web` (browser build only) | – | – |
"""

LAYERS = {
    "ma_game": ("game", "ma_platform_core", "ma_platform_log", "game/Game.cpp"),
    "ma_tool": ("tool", "", "ma_game", "tool/Tool.cpp"),
    "ma_platform_core": ("platform/core", "", "ma_platform_log", "platform/core/Core.cpp"),
    "ma_platform_log": ("platform/log", "", "", "platform/log/Log.cpp"),
}

FILES = {
    "platform/log/Log.h": "",
    "platform/log/Log.cpp": '#include "platform/log/Log.h"\n',
    "platform/core/Core.h": "",
    "platform/core/Core.cpp": '#include "platform/core/Core.h"\n#include "platform/log/Log.h"\n',
    "game/Game.h": '#include "platform/core/Core.h"\n',
    "game/Game.cpp": '#include "game/Game.h"\n#include "platform/log/Log.h"\n',
    "tool/Tool.cpp": '#include "game/Game.h"\n',
}


class CheckLayersTest(unittest.TestCase):
    def run_check(self, files=None, layers=None, docs=DOCS):
        with tempfile.TemporaryDirectory() as root:
            src = os.path.join(root, "src")
            for rel, text in (files or FILES).items():
                os.makedirs(os.path.dirname(os.path.join(src, rel)), exist_ok=True)
                with open(os.path.join(src, rel), "w", encoding="utf-8") as f:
                    f.write(text)
            docs_path = os.path.join(root, "ARCHITECTURE.md")
            with open(docs_path, "w", encoding="utf-8") as f:
                f.write(docs)
            layers_path = os.path.join(root, "layers.txt")
            with open(layers_path, "w", encoding="utf-8") as f:
                for name, (folders, public, private, sources) in (layers or LAYERS).items():
                    f.write(f"{name} folders={folders} public={public} private={private} "
                            f"sources={sources}\n")
            out = io.StringIO()
            with contextlib.redirect_stdout(out):
                code = check_layers.main(src, docs_path, layers_path)
            return code, out.getvalue()

    def assertFaults(self, result, parts):
        """Fails unless the check failed with one fault per part, each naming its part."""
        code, out = result
        self.assertEqual(code, 1, out)
        faults = [line for line in out.splitlines() if not line.startswith("check_layers:")]
        self.assertEqual(len(faults), len(parts), out)
        for fault, part in zip(faults, parts):
            for piece in part:
                self.assertIn(piece, fault)

    def test_the_clean_tree_passes(self):
        code, out = self.run_check()
        self.assertEqual(code, 0, out)
        self.assertIn("4 libraries, 0 faults", out)

    def test_each_planted_fault_is_named(self):
        cases = [
            ("a source includes a folder its library does not link",
             {"platform/log/Log.cpp": '#include "platform/core/Core.h"\n'}, None, None,
             [["src/platform/log/Log.cpp:1", "ma_platform_log does not link ma_platform_core"]]),
            ("a header includes what its library links only PRIVATE",
             {"game/Game.h": '#include "platform/log/Log.h"\n'}, None, None,
             [["src/game/Game.h:1", "does not link PUBLIC ma_platform_log"]]),
            ("a lower floor includes a higher one",
             {"platform/core/Core.cpp": '#include "game/Game.h"\n'}, None, None,
             [["src/platform/core/Core.cpp:1", "of a higher floor"]]),
            ("the build links what the docs do not say",
             None, {"ma_tool": ("tool", "", "ma_game;ma_platform_log", "tool/Tool.cpp")}, None,
             [["ma_tool: private differ", "adds ma_platform_log"]]),
            ("a library the docs do not list",
             None, {"ma_extra": ("extra", "", "", "")}, None,
             [["ma_extra: in the build, not in the docs"],
              ["ma_extra: on no floor"]]),
            ("a library of the docs the build lacks",
             None, None, DOCS.replace("| `ma_platform_log` | `platform/log` | – | – |\n",
                                      "| `ma_platform_log` | `platform/log` | – | – |\n"
                                      "| `ma_platform_gone` | `platform/gone` | – | – |\n"),
             [["ma_platform_gone: in the docs' library table, not in the build"]]),
            ("a source file no library builds",
             {"stray/Stray.cpp": ""}, None, None, [["src/stray/Stray.cpp: built by no library"]]),
        ]
        for what, files, layers, docs, parts in cases:
            with self.subTest(what):
                self.assertFaults(self.run_check({**FILES, **(files or {})},
                                                 {**LAYERS, **(layers or {})}, docs or DOCS),
                                  parts)

    def test_a_link_to_a_higher_floor_and_a_circle_of_links_fail(self):
        # ma_platform_core links ma_game, which links it back: two faults, both named.
        layers = {**LAYERS, "ma_platform_core": ("platform/core", "", "ma_game;ma_platform_log",
                                                 "platform/core/Core.cpp")}
        docs = DOCS.replace("| `ma_platform_core` | `platform/core` | – | `ma_platform_log` |",
                            "| `ma_platform_core` | `platform/core` | – | `ma_game`, "
                            "`ma_platform_log` |")
        self.assertFaults(self.run_check(layers=layers, docs=docs),
                          [["ma_platform_core (floor 0) links ma_game of floor 1"],
                           ["links go round: ma_game -> ma_platform_core -> ma_game"]])


if __name__ == "__main__":
    unittest.main()
