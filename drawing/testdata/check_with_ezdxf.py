#!/usr/bin/python3
"""Loads DXF files with ezdxf, audits them and prints what ezdxf finds.

Usage: check_with_ezdxf.py FILE...

Prints "complaint\\t..." for every warning ezdxf logs while loading and every error its audit
finds, then the names and entity counts of each file. Exits 1 when there was a complaint.
"""
import logging
import sys

import ezdxf


class Collect(logging.Handler):
    def __init__(self):
        super().__init__(logging.WARNING)
        self.messages = []

    def emit(self, record):
        self.messages.append(record.getMessage())


def main():
    complaints = 0
    handler = Collect()
    logging.getLogger("ezdxf").addHandler(handler)
    for path in sys.argv[1:]:
        handler.messages.clear()
        doc = ezdxf.readfile(path)
        auditor = doc.audit()
        print("file\t" + path)
        for message in handler.messages:
            print("complaint\twarning: " + message)
        for error in auditor.errors:
            print("complaint\terror: " + error.message)
        for fix in auditor.fixes:
            print("fix\t" + fix.message)
        complaints += len(handler.messages) + len(auditor.errors)
        for layer in doc.layers:
            print("layer\t" + layer.dxf.name)
        for block in doc.blocks:
            print("block\t%s\t%d" % (block.name, len(block)))
        for name in doc.layouts.names():
            print("layout\t" + name)
        print("entities\t%d" % len(doc.modelspace()))
    sys.exit(1 if complaints else 0)


if __name__ == "__main__":
    main()
