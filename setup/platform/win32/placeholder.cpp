namespace qvl::win32 {}
