// volumes view tests
