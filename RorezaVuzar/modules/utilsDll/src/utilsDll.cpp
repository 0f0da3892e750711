namespace ZYX_zox2 { int utilsDllVersion() { return 2; } }
