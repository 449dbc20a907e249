"""Builds the extension `vostrel` from python/vostrel_module.cpp and the engine's sources.

The engine's folders and the version are read from the CMake files, so that this build and the
CMake build compile the same sources; the version header CMake would generate is written into
the build folder.
"""

import re
import subprocess
from pathlib import Path

from pybind11.setup_helpers import ParallelCompile, Pybind11Extension, build_ext
from setuptools import setup

ROOT = Path(__file__).resolve().parent


def engine_dirs():
    text = (ROOT / "src" / "CMakeLists.txt").read_text()
    listing = re.search(r"set\(VOSTREL_ENGINE_DIRS\s+([^)]*)\)", text).group(1)
    return listing.split()


def version():
    text = (ROOT / "CMakeLists.txt").read_text()
    return re.search(r"project\(Vostrel VERSION (\d+)\.(\d+)\.(\d+)", text).groups()


def gdal_flags():
    """GDAL's compile and link flags from gdal-config, or None where GDAL's development files are
    missing: the module is then built without the landscape layer, and vostrel.landscape() says
    so when called."""
    try:
        return [subprocess.run(["gdal-config", option], capture_output=True, text=True, check=True).stdout.split()
                for option in ("--cflags", "--libs")]
    except (OSError, subprocess.CalledProcessError):
        return None


class BuildWithVersionHeader(build_ext):
    """Writes util/version.h from src/util/version.h.in, and the header of the module's Python part,
    before compiling."""

    def build_extensions(self):
        generated = Path(self.build_temp).resolve() / "generated"
        header = (ROOT / "src" / "util" / "version.h.in").read_text()
        major, minor, patch = version()
        for key, value in {"PROJECT_VERSION": f"{major}.{minor}.{patch}", "PROJECT_VERSION_MAJOR": major,
                           "PROJECT_VERSION_MINOR": minor, "PROJECT_VERSION_PATCH": patch}.items():
            header = header.replace(f"@{key}@", value)
        (generated / "util").mkdir(parents=True, exist_ok=True)
        (generated / "util" / "version.h").write_text(header)
        # The module's Python part, compiled in as text as the CMake build does.
        notebook = (ROOT / "python" / "vostrel_notebook_source.h.in").read_text()
        for key, name in {"VOSTREL_NOTEBOOK_SOURCE": "vostrel_notebook.py", "VOSTREL_PLOTS_SOURCE": "vostrel_plots.py"}.items():
            notebook = notebook.replace(f"@{key}@", (ROOT / "python" / name).read_text())
        (generated / "vostrel_notebook_source.h").write_text(notebook)
        for extension in self.extensions:
            extension.include_dirs.append(str(generated))
        super().build_extensions()


def cpp_files(folder):
    return sorted(p.relative_to(ROOT).as_posix() for p in (ROOT / "src" / folder).glob("*.cpp"))


sources = ["python/vostrel_module.cpp", "python/matrix_binding.cpp", "python/density_binding.cpp",
           "python/landscape_binding.cpp", "python/notebook_binding.cpp"]
for folder in engine_dirs():
    # The landscape call is no part of the engine (src/CMakeLists.txt): it comes with GDAL below.
    sources += [f for f in cpp_files(folder) if not Path(f).name.startswith("script_landscape")]
include_dirs, libraries, library_dirs = ["src", "include"], ["dl", "pthread"], []
gdal = gdal_flags()
if gdal:
    cflags, libs = gdal
    sources += cpp_files("landscape") + ["src/scripting/script_landscape.cpp"]
    include_dirs += [f[2:] for f in cflags if f.startswith("-I")]
    libraries += [f[2:] for f in libs if f.startswith("-l")]
    library_dirs += [f[2:] for f in libs if f.startswith("-L")]
else:
    print("vostrel: gdal-config not found (Debian: libgdal-dev): building without vostrel.landscape()")
    sources.append("src/scripting/script_landscape_without_gdal.cpp")

# The engine is some two hundred files: compile them on every core (VOSTREL_BUILD_JOBS to choose).
ParallelCompile("VOSTREL_BUILD_JOBS").install()

setup(
    version=".".join(version()),
    ext_modules=[
        Pybind11Extension("vostrel", sources, include_dirs=include_dirs, libraries=libraries,
                          library_dirs=library_dirs, cxx_std=20)
    ],
    cmdclass={"build_ext": BuildWithVersionHeader},
    # The module is the extension alone; src/ holds C++, not a package of Python files to discover.
    packages=[],
    # Beside the CMake build's files, not among them.
    options={"build": {"build_base": "build/setuptools"}},
    zip_safe=False,
)
