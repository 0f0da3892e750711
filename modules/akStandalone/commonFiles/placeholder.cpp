namespace ZYX_zox2 { int appVersion() { return 2; } }
