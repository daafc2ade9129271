namespace qvl {}
