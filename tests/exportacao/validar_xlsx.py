"""Checks a workbook the way a spreadsheet program first meets it: the ZIP archive (CRCs and
sizes), then every XML part parsed. Prints the entry names, one a line; exits 1 on a fault."""
import sys
import zipfile
import xml.dom.minidom

with zipfile.ZipFile(sys.argv[1]) as arquivo:
    ruim = arquivo.testzip()
    if ruim is not None:
        sys.exit(f"CRC errado em {ruim}")
    for info in arquivo.infolist():
        if info.compress_type != zipfile.ZIP_STORED or info.compress_size != info.file_size:
            sys.exit(f"{info.filename} não está armazenado")
        xml.dom.minidom.parseString(arquivo.read(info))
        print(info.filename)
