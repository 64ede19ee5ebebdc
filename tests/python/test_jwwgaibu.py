"""The Python module jwwgaibu, installed by pip into a fresh environment
(run_pytest.py): each group of its interface, its errors, and the circles
example run as the host runs a script, giving the C++ example's bytes."""
import inspect
import os
import shutil
import subprocess
import sys

import pytest

import jwwgaibu
from jwwgaibu import Exchange, Kind, Transform

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), '..', '..'))
DATA = os.path.join(ROOT, 'tests', 'data', 'examples')
BUILD = os.environ.get('M284_BUILD', '')


def fixture(name):
    return os.path.join(DATA, name)


def read(path):
    with open(path, 'rb') as f:
        return f.read()


def test_installed_from_the_wheel_not_the_sources():
    assert 'site-packages' in jwwgaibu.__file__
    assert jwwgaibu.library_version() == jwwgaibu.__version__


def test_every_public_name_is_documented():
    for name in jwwgaibu.__all__:
        obj = getattr(jwwgaibu, name)
        if inspect.isclass(obj) or inspect.isfunction(obj):
            assert obj.__doc__, name
    for name, member in vars(Exchange).items():
        if not name.startswith('_') and callable(member):
            assert member.__doc__, name


def test_reading_the_host_file():
    with Exchange.open(fixture('JWC_TEMP.TXT')) as jg:
        h, cur = jg.header, jg.current
        assert (h.zumen_xsize, h.zumen_ysize, h.moji_code) == (420, 297, False)
        assert (cur.lgrp, cur.lay, cur.col, cur.ltp, cur.wid, cur.mjs, cur.wid_f) == (2, 3, 5, 1, 3, 3, True)
        assert jg.text_kind_of(3) == jwwgaibu.TextKind(3, 3, 0.5, 2)
        assert jg.zumen_file == 'C:\\図面\\配置図.zumen'
        assert jg.cur_font == 'ＭＳ ゴシック'
        # Points 1..3 in a row; 5, after the gap, only by its number.
        assert [(p.n, p.x, p.y) for p in jg.indicated_points()] == [(1, 100, 200), (2, 350.5, 200),
                                                                      (3, 350.5, -60.25)]
        assert jg.indicated_point(5).given and not jg.indicated_point(4).given
        jg.set_layer_name(15, 15, 'a\udcffb')  # a lone surrogate as U+FFFD
        assert jg.layer_name(15, 15) == 'a\ufffdb'
        jg.set_layer_state(15, 15, 2)
        assert jg.layer_state(15, 15) == 2


def test_every_kind_of_entity():
    with Exchange.open(fixture('every-kind.txt')) as jg:
        entities = list(jg.entities())
        assert [e.kind for e in entities] == [
            Kind.LINE, Kind.LINE, Kind.LINE, Kind.CIRCLE, Kind.ARC, Kind.ARC, Kind.TEXT, Kind.TEXT, Kind.POINT,
            Kind.MARK, Kind.DIM, Kind.BLOCK, Kind.SOLID2, Kind.SOLID3, Kind.SOLID4, Kind.SOLIDC, Kind.SOLIDC,
            Kind.SOLIDE, Kind.SOLIDO, Kind.SOLIDG]
        line, text, dim, block = entities[1], entities[6], entities[10], entities[11]
        assert (line.x1, line.y2, line.att.lay, line.att.col) == (10, 10, 1, 2) and line.crv_no != 0
        assert (text.text, text.x1, text.y1, text.mw) == ('AB', 10, 40, 2) and text.font
        assert entities[7].text == '日本'
        assert (dim.line.x2, dim.text.text, dim.text.no) == (30, '30', 2)
        assert (block.name, block.px) == ('block', 70)
        assert entities[14].color == 255 and entities[17].he == 0.5 and entities[19].ri == 5
        assert isinstance(entities[16], jwwgaibu.RoundSolid) and entities[16].fl == -1


def test_reemission_is_the_libraries():
    """The re-emission through the module gives jww-reemit's bytes (the C++ library)."""
    reemit = os.path.join(BUILD, 'examples', 'jww-reemit')
    if not os.path.exists(reemit):
        pytest.skip('no jww-reemit in the build')
    out = os.path.join(os.getcwd(), 'reemit-cpp.txt')
    subprocess.run([reemit, '-o', out, fixture('every-kind.txt')], check=True)
    with Exchange.open(fixture('every-kind.txt')) as jg:
        jg.init()
        jg.reemit_all()
        jg.save('reemit-py.txt')
    assert read('reemit-py.txt') == read(out)


def test_commands_and_the_write_back(tmp_path):
    with Exchange() as jg:
        h = jg.header
        h.moji_code = True
        jg.header = h
        jg.init()
        jg.comment('x')
        jg.layer_group(2)
        jg.colour(12, 1)
        jg.line(0, 0, 10, 0)
        jg.line(1, 1, 1, 1)          # degenerate: nothing
        jg.circle(0, 0, float('nan'))  # not finite: nothing
        jg.text(0, 0, 1, 0, '寸法\nnext')
        jg.polyline_add(0, 0, 1, 0)
        jg.polyline_add(1, 0, 1, 1)
        jg.polyline()
        assert jg.commands() == ['h#x', 'lg2', 'lc103', '0 0 10 0', 'ch 0 0 1 0 "', '寸法 next', 'pl', '0 0 1 0',
                                 '1 0 1 1', '#']
        target = tmp_path / 'JWC_TEMP.TXT'
        jg.save(target)
        assert read(target).startswith(b'\xef\xbb\xbfh#x\r\nlg2\r\n')
        jg.stop()
        jg.save(target)
        assert read(target) == b'\xef\xbb\xbfhq\r\n'


def test_builders_and_the_host_file(tmp_path):
    path = tmp_path / 'host.txt'
    with Exchange() as jg:
        jg.set_indicated_point(1, 12.5, -3)
        jg.set_layer_group_name(1, '壁')
        jg.set_layer_group(1)
        jg.add_line(0, 0, 10, 0)
        jg.add_text(0, 10, 1, 0, '文字')
        jg.add_solid_o(0, 0, 4, 1, 0, 0, 180, 1)
        jg.add_circle(0, 0, 0)  # degenerate: not stored
        assert len(jg) == 3
        jg.write_host_file(path, jwwgaibu.HostEncoding.UTF8_BOM)
    with Exchange.open(path) as back:
        assert [e.kind for e in back.entities()] == [Kind.LINE, Kind.TEXT, Kind.SOLIDO]
        assert back.entity(1).text == '文字' and back.entity(0).att.lgrp == 1
        assert back.layer_group_name(1) == '壁'
        assert back.indicated_points()[0].x == 12.5


def test_geometry():
    with Exchange.open(fixture('every-kind.txt')) as jg:
        assert jg.entity_extent(3) == jwwgaibu.Box(25, 25, 35, 35, False)
        assert jg.selection_extent().x1 >= 120
        corners = jg.text_box(6)
        assert corners[0] == (10, 40) and corners[1][0] == pytest.approx(15)
        assert not Transform.scale(0, 0, 0).valid
        report = jg.transform_all(Transform.scale(0, 0, 0))
        assert not report.applied
        assert jg.transform_entity(3, Transform.move(5, -5)) == jwwgaibu.Fit.EXACT
        assert jg.entity(3).cx == 35
        report = jg.transform_all(Transform.rotate(0, 0, 90))
        assert report.applied and report.moved_only == [11] and report.not_finite == []
        jg.transform_entity(3, Transform.scale_xy(0, 0, 2, 1))
        assert jg.entity_kind(3) == Kind.ARC


def test_the_check():
    good = jwwgaibu.check_bytes(b'lc5\r\nci 0 0 10\r\n')
    assert good.well_formed and good.shapes == 1 and good.kinds[2] == 1 and '1 circle' in good.summary
    bad = jwwgaibu.check_bytes(b'ci 0 0\r\nlc5\n')
    assert not bad.well_formed and [line for line, _ in bad.faults] == [1, 2]
    assert jwwgaibu.check_bytes(b'hq\r\n').hq
    missing = jwwgaibu.check_file(os.path.join(DATA, 'no-such-file'))
    assert not missing.read and missing.faults[0][0] == 0
    # Worded in Japanese when asked, the same faults at the same lines.
    ja = jwwgaibu.check_bytes(b'ci 0 0\r\nlc5\n', jwwgaibu.JAPANESE)
    assert [line for line, _ in ja.faults] == [1, 2] and '行末が CR LF ではなく LF だけです' in ja.faults[1][1]
    assert 'コマンド' in ja.summary and jwwgaibu.user_language() in (jwwgaibu.ENGLISH, jwwgaibu.JAPANESE)
    with pytest.raises(ValueError):
        jwwgaibu.check_bytes(b'hq\r\n', 'fr')


def test_numbers_and_threads():
    assert jwwgaibu.float_str(0.1) == '0.1' and jwwgaibu.fixed_str(2.5, 2) == '2.50'
    assert jwwgaibu.to_float('-1.5e2') == -150 and jwwgaibu.to_int('42') == 42
    with pytest.raises(jwwgaibu.NotNumberError):
        jwwgaibu.to_float('1,5')
    with Exchange() as jg:
        assert jg.thread_count == 0
        jg.thread_count = 1000
        assert jg.thread_count == jwwgaibu.MAX_THREADS


def test_errors_carry_the_reason(tmp_path):
    with pytest.raises(jwwgaibu.FileError) as e:
        Exchange.open(tmp_path / 'missing.txt')
    assert e.value.file_error == 1 and 'does not exist' in str(e.value)
    assert isinstance(e.value, OSError)
    with Exchange.open(fixture('every-kind.txt')) as jg:
        with pytest.raises(jwwgaibu.RangeError):
            jg.entity(len(jg))
        with pytest.raises(jwwgaibu.RangeError, match='out of range'):
            jg.text_kind_of(11)
        with pytest.raises(jwwgaibu.FileError):
            jg.save(tmp_path)  # a folder is no file
        with pytest.raises(ValueError):
            jg.text(0, 0, 1, 0, 'a\0b')
    with pytest.raises(jwwgaibu.MisuseError):
        jg.circle(0, 0, 1)  # closed by the with block
    with pytest.raises(jwwgaibu.MisuseError):
        Exchange().save()  # nothing read, nothing given


def test_the_exchange_argument():
    assert jwwgaibu.split_exchange_argument(['25', '/x/JWC_TEMP.TXT']) == (['25'], '/x/JWC_TEMP.TXT')
    assert jwwgaibu.split_exchange_argument(['25']) == (['25'], None)


@pytest.mark.parametrize('args, expected', [([], 'circles.txt'), (['25'], 'circles-radius.txt')])
def test_the_circles_example_as_the_host_runs_it(tmp_path, args, expected):
    """jww-run starts the script by the environment's python, the exchange
    file last; jww-check takes what it wrote; the bytes are the C++ example's."""
    run = os.path.join(BUILD, 'kit', 'jww-run')
    check = os.path.join(BUILD, 'kit', 'jww-check')
    work = tmp_path / 'run'
    subprocess.run([run, '--keep', str(work), '--file', fixture('JWC_TEMP.TXT'), '--interpreter',
                    os.environ.get('M284_VENV_PYTHON', sys.executable),
                    os.path.join(ROOT, 'examples', 'circles.py')] + args, check=True, capture_output=True)
    written = work / 'tool' / 'JWC_TEMP.TXT'
    subprocess.run([check, str(written)], check=True, capture_output=True)
    assert read(written) == read(fixture(expected))


def test_the_circles_example_beside_its_file(tmp_path):
    """Started with no arguments, the script finds the file beside itself."""
    shutil.copy(os.path.join(ROOT, 'examples', 'circles.py'), tmp_path)
    shutil.copy(fixture('JWC_TEMP.TXT'), tmp_path)
    subprocess.run([sys.executable, str(tmp_path / 'circles.py')], check=True, cwd='/')
    assert read(tmp_path / 'JWC_TEMP.TXT') == read(fixture('circles.txt'))
