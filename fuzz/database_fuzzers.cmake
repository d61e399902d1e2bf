# The fuzz harness of the plant database's file readers.
rz_add_fuzzer(NAME database SOURCES database_fuzz.cpp LIBS rz_database)
