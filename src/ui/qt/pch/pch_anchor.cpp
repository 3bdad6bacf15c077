// pch_anchor.cpp: the one source of the target that builds the shared precompiled Qt header.
