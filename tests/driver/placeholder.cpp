namespace qvl::test {}
