// A module target needs one source of its own; everything it holds comes from its parts.
