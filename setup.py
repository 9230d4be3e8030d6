"""Builds the extension punycode._punycode through the project's own CMake build, so that
pip and CMake build one thing one way, for the interpreter that runs this script."""

import os
import re
import shutil
import subprocess
import sys
from pathlib import Path

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext

ROOT = Path(__file__).resolve().parent


def project_version():
    text = (ROOT / "CMakeLists.txt").read_text(encoding="utf-8")
    return re.search(r"project\(PunyCode VERSION ([0-9.]+)", text).group(1)


class CMakeBuild(build_ext):
    def build_extension(self, ext):
        import pybind11

        target = Path(self.get_ext_fullpath(ext.name)).resolve()
        build = Path(self.build_temp).resolve() / "cmake"
        configure = [
            "cmake", "-S", str(ROOT), "-B", str(build),
            "-DCMAKE_BUILD_TYPE=Release",
            "-DPUNYCODE_BUILD_PYTHON=ON",
            f"-DPython3_EXECUTABLE={sys.executable}",
            f"-Dpybind11_DIR={pybind11.get_cmake_dir()}",
        ] + [f"-D{option}=OFF" for option in [
            "PUNYCODE_BUILD_TESTS", "PUNYCODE_BUILD_DEMO", "PUNYCODE_BUILD_CLI",
            "PUNYCODE_BUILD_BENCH", "PUNYCODE_INSTALL"]]
        if shutil.which("ninja"):
            configure += ["-G", "Ninja"]
        subprocess.run(configure, check=True)
        jobs = os.environ.get("CMAKE_BUILD_PARALLEL_LEVEL", str(os.cpu_count() or 1))
        subprocess.run(["cmake", "--build", str(build), "--target", "PunyCodePython",
                        "--parallel", jobs], check=True)
        built = next((build / "python" / "punycode").glob("_punycode*" + target.suffix))
        target.parent.mkdir(parents=True, exist_ok=True)
        shutil.copyfile(built, target)


setup(
    version=project_version(),
    packages=["punycode"],
    package_dir={"": "python"},
    package_data={"punycode": ["py.typed", "*.pyi"]},
    ext_modules=[Extension("punycode._punycode", sources=[])],
    cmdclass={"build_ext": CMakeBuild},
    zip_safe=False,
)
