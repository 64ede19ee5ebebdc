#!/usr/bin/env python3
"""Runs the Python module's tests as a tool author would meet the module: a
fresh virtual environment made from Debian's python3 (with its system site
packages, for Debian's pytest, the one package the tests need beyond the
module), the module installed into it by pip from the wheel, offline, then
pytest in that environment.

Usage: run_pytest.py PYTHON WHEEL LIBRARY BUILD
  PYTHON   the interpreter to make the environment from (/usr/bin/python3)
  WHEEL    the module's wheel
  LIBRARY  the C interface's shared library the module loads
  BUILD    the native build, whose jww-run, jww-check and jww-reemit the tests run
"""
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))


def main():
    if len(sys.argv) != 5:
        print(__doc__, file=sys.stderr)
        return 2
    python, wheel, library, build = sys.argv[1:]
    with tempfile.TemporaryDirectory(prefix='m284-venv.') as work:
        venv = os.path.join(work, 'venv')
        subprocess.run([python, '-m', 'venv', '--system-site-packages', venv], check=True)
        py = os.path.join(venv, 'bin', 'python')
        env = dict(os.environ, PIP_NO_INDEX='1', PIP_DISABLE_PIP_VERSION_CHECK='1', PYTHONNOUSERSITE='1')
        subprocess.run([py, '-m', 'pip', 'install', '--quiet', '--no-index', '--no-build-isolation',
                        '--no-deps', wheel], check=True, env=env)
        env.update(JWWGAIBU_LIBRARY=library, M284_BUILD=build, M284_VENV_PYTHON=py)
        return subprocess.run([py, '-m', 'pytest', '-q', '-p', 'no:cacheprovider', HERE], env=env,
                              cwd=work).returncode


if __name__ == '__main__':
    sys.exit(main())
