"""The anchor of bench/stock_export.sh: Python's xlsxwriter (constant memory) writing the rows of
a tab-separated dump, numbers as numbers and dates as dates, timed from the first cell on."""
import datetime
import resource
import sys
import time

import xlsxwriter

rows = []
with open(sys.argv[1], encoding="utf-8") as dump:
    titles = dump.readline().rstrip("\n").split("\t")
    kinds = sys.argv[3].split(",")
    for line in dump:
        values = []
        for kind, text in zip(kinds, line.rstrip("\n").split("\t")):
            if text == "NULL":
                values.append(None)
            elif kind == "n":
                values.append(float(text))
            elif kind == "d":
                values.append(datetime.datetime.strptime(text[:10], "%Y-%m-%d"))
            else:
                values.append(text)
        rows.append(values)

start = time.perf_counter()
workbook = xlsxwriter.Workbook(sys.argv[2], {"constant_memory": True})
sheet = workbook.add_worksheet()
date_format = workbook.add_format({"num_format": "dd.mm.yyyy"})
sheet.write_row(0, 0, titles)
for r, values in enumerate(rows, start=1):
    for c, value in enumerate(values):
        if value is None:
            continue
        if isinstance(value, datetime.datetime):
            sheet.write_datetime(r, c, value, date_format)
        elif isinstance(value, float):
            sheet.write_number(r, c, value)
        else:
            sheet.write_string(r, c, value)
workbook.close()
elapsed = time.perf_counter() - start
peak = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss / 1024
print(f"anchor, python3-xlsxwriter (constant memory) writing {len(rows)} rows: {elapsed:.3f} s; peak {peak:.0f} MB")
