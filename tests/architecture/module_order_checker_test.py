"""The module-order checker run on small trees: what it lets through and what it stops."""
import os
import subprocess
import sys
import tempfile
import textwrap
import unittest
from pathlib import Path

CHECKER = os.environ.get("VZ_CHECKER",
                         str(Path(__file__).resolve().parents[2] / "tools" / "check-module-order.py"))

ORDER = "# lowest first\nengine/core\nengine/render\nstate\nmap\nobjects\napp\n"

# Each case: files added to a tree whose order is ORDER, and the faults expected (empty: passes).
CASES = [
    ("a downward include passes",
     {"src/objects/MapObject.cpp": '#include "map/MapManager.h"\n#include "engine/core/Log.h"\n'},
     []),
    ("an include of the own module passes",
     {"src/map/MapManager.cpp": '#include "map/MapManager.h"\n#include "Point2.h"\n'},
     []),
    ("an upward include fails and names file, line and both modules",
     {"src/map/MapManager.cpp": '#include "map/MapManager.h"\n#include "objects/MapObject.h"\n'},
     ['src/map/MapManager.cpp:2: map includes "objects/MapObject.h" of objects']),
    ("the engine may not include the game",
     {"src/engine/render/Renderer.cpp": '#include "state/CurrentState.h"\n'},
     ["src/engine/render/Renderer.cpp:1: engine/render includes"]),
    ("one engine module may not include a later one",
     {"src/engine/core/Clock.h": '#  include "engine/render/Camera.h"\n'},
     ["src/engine/core/Clock.h:1: engine/core includes"]),
    ("a system header of the same name is no module include",
     {"src/map/TMXLoader.cpp": "#include <objects/thing.h>\n"},
     []),
    ("a folder missing from the order fails",
     {"src/settings/SettingsPanel.cpp": '#include "map/MapManager.h"\n'},
     ["src/settings/ is not in cmake/module-order.txt"]),
    ("an upward library in a module's CMakeLists.txt fails",
     {"src/map/CMakeLists.txt": "vz_module(NAME game_map DEPS engine_core game_state game_objects)\n"},
     ["src/map/CMakeLists.txt:1: map links game_objects"]),
    ("the own library and lower ones pass",
     {"src/objects/CMakeLists.txt": "vz_module(NAME game_objects DEPS engine_render game_map)\n"
                                    "target_sources(game_objects PRIVATE x.cpp)  # game_app\n"},
     []),
    ("SDL outside the engine's backends fails",
     {"src/objects/Player.cpp": "#include <SDL2/SDL.h>\n",
      "src/engine/render/SdlRenderer.cpp": "#include <SDL2/SDL.h>\n"},
     ["src/objects/Player.cpp:1: includes <SDL2/SDL.h>"]),
]


def run(files):
    with tempfile.TemporaryDirectory() as tmp:
        root = Path(tmp)
        (root / "cmake").mkdir()
        (root / "cmake" / "module-order.txt").write_text(ORDER)
        for folder in ["engine/core", "engine/render", "state", "map", "objects", "app"]:
            (root / "src" / folder).mkdir(parents=True)
        for name, text in files.items():
            (root / name).parent.mkdir(parents=True, exist_ok=True)
            (root / name).write_text(textwrap.dedent(text))
        result = subprocess.run([sys.executable, CHECKER, "--root", str(root)], capture_output=True,
                                text=True)
        return result.returncode, result.stderr


class ModuleOrderChecker(unittest.TestCase):
    def test_cases(self):
        for title, files, expected in CASES:
            with self.subTest(title):
                code, errors = run(files)
                self.assertEqual(code, 1 if expected else 0, errors)
                for fault in expected:
                    self.assertIn(fault, errors)
                faults = [l for l in errors.splitlines() if not l.startswith("module order:")]
                self.assertEqual(len(faults), len(expected), errors)


if __name__ == "__main__":
    unittest.main()
