-- The genres and the owner a new catalogue offers.
INSERT INTO genre (genre) VALUES
    ('Action'), ('Adventure'), ('Animation'), ('Biography'), ('Children'), ('Comedy'),
    ('Crime'), ('Documentary'), ('Drama'), ('Family'), ('Fantasy'), ('Foreign'),
    ('Horror'), ('Martial Arts'), ('Music'), ('Musical'), ('Mystery'), ('Romance'),
    ('Science Fiction'), ('Sports'), ('Suspense'), ('Thriller'), ('TV Series'), ('War'),
    ('Western'), ('Other'),
    ('Academy Award: Best Picture'), ('Academy Award: Best Actor'),
    ('Academy Award: Best Actress'), ('Academy Award: Best Supporting Actor'),
    ('Academy Award: Best Supporting Actress'), ('Academy Award: Best Director'),
    ('Academy Award: Best Animated Picture');

INSERT INTO owner (owner) VALUES ('Family');
