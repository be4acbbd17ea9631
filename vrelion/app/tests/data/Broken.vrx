This is not a shared object.
