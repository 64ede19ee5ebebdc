"""The library's failures as exceptions: one class per result code of the C
interface, each carrying the library's reason."""
from __future__ import annotations


class JwwError(Exception):
    """A call into the library failed; code is its result code, reason the
    library's words for it."""

    code: int = 8

    def __init__(self, reason: str, code: int | None = None) -> None:
        super().__init__(reason)
        self.reason = reason
        if code is not None:
            self.code = code


class MisuseError(JwwError, ValueError):
    """A handle or value the call needs is missing (the object was closed)."""
    code = 1


class RangeError(JwwError, IndexError):
    """A position or index outside its list, or no record there."""
    code = 2


class KindError(JwwError, TypeError):
    """A kind or field not known, or an entity of another kind."""
    code = 3


class FileError(JwwError, OSError):
    """A file could not be read or written; file_error is the library's
    reason code (1 not found, 2 not a file, 3 no access ...)."""
    code = 5

    def __init__(self, reason: str, code: int | None = None, file_error: int = 0) -> None:
        JwwError.__init__(self, reason, code)
        self.file_error = file_error

    def __str__(self) -> str:
        return self.reason


class NoMemoryError(JwwError, MemoryError):
    """Memory ran out, or a list is at the most it can hold; nothing changed."""
    code = 6


class NotNumberError(JwwError, ValueError):
    """The text is not a number as the host writes numbers."""
    code = 7


_BY_CODE = {c.code: c for c in (MisuseError, RangeError, KindError, FileError, NoMemoryError, NotNumberError)}


def raise_for(code: int, reason: str, file_error: int = 0) -> None:
    """Raises the exception of a result code that is not 0."""
    cls = _BY_CODE.get(code, JwwError)
    if cls is FileError:
        raise FileError(reason, code, file_error)
    raise cls(reason, code)
