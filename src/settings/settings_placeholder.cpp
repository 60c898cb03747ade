namespace dunefold {}
