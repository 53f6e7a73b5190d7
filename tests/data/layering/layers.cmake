# Two layers for the layering check's own test: low must not reach up into high.
set(layers low high)
set(low_dirs src/low)
set(low_below)
set(high_dirs src/high)
set(high_below low)
