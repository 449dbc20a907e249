# vostrel_landscape(): a model made from a habitat map given as a matrix, a file or a terra
# raster, checked against patches found here by a flood fill of our own, the command's own
# output, and the rules that no output replaces an input and that messages name the key.

# Four patches at a threshold of 0.4 (8 neighbours); the 0.25 at the lower left is no habitat.
# Binary fractions, so that a grid file read as single precision holds the same values.
suitability <- matrix(c(0.875, 0.75, 0, 0, 0, 0.625,
                        0.875, 0, 0, 0, 0, 0.625,
                        0, 0, 0, 0, 0, 0,
                        0.25, 0, 0.5, 0.5, 0, 0.75), nrow = 4, byrow = TRUE)

# The patches in the order of their first cell, row by row from the north: cells, total and
# centre (the mean of the cells' centres).
flood_patches <- function(grid, threshold, cell, origin) {
  seen <- matrix(FALSE, nrow(grid), ncol(grid))
  patches <- list()
  for (r in seq_len(nrow(grid))) for (c in seq_len(ncol(grid))) {
    if (seen[r, c] || grid[r, c] < threshold) next
    stack <- list(c(r, c))
    seen[r, c] <- TRUE
    cells <- list()
    while (length(stack)) {
      here <- stack[[length(stack)]]
      stack[[length(stack)]] <- NULL
      cells[[length(cells) + 1]] <- here
      for (di in -1:1) for (dj in -1:1) {
        a <- here[1] + di
        b <- here[2] + dj
        if (a >= 1 && a <= nrow(grid) && b >= 1 && b <= ncol(grid) && !seen[a, b] && grid[a, b] >= threshold) {
          seen[a, b] <- TRUE
          stack[[length(stack) + 1]] <- c(a, b)
        }
      }
    }
    rows <- vapply(cells, `[`, 0, 1)
    cols <- vapply(cells, `[`, 0, 2)
    patches[[length(patches) + 1]] <- list(
      cells = length(cells), total = sum(grid[cbind(rows, cols)]),
      x = mean(origin[1] + (cols - 0.5) * cell), y = mean(origin[2] + (nrow(grid) - rows + 0.5) * cell))
  }
  patches
}

# (name, x, y, initial abundance, K) of each population line of a model file.
populations <- function(model_file) {
  lines <- readLines(model_file, warn = FALSE, encoding = "latin1")
  lines <- sub("\r$", "", lines[startsWith(lines, "Patch ")])
  fields <- strsplit(lines, ",", fixed = TRUE)
  data.frame(name = vapply(fields, `[`, "", 1), x = as.numeric(vapply(fields, `[`, "", 2)),
             y = as.numeric(vapply(fields, `[`, "", 3)), initial = as.integer(vapply(fields, `[`, "", 4)),
             K = as.integer(vapply(fields, `[`, "", 7)), stringsAsFactors = FALSE)
}

write_ascii_grid <- function(path, grid, cell, origin) {
  writeLines(c(sprintf("ncols %d", ncol(grid)), sprintf("nrows %d", nrow(grid)),
               paste("xllcorner", origin[1]), paste("yllcorner", origin[2]), paste("cellsize", cell),
               apply(grid, 1, function(row) paste(format(row, nsmall = 3), collapse = " "))), path)
}

# A fresh folder with the template (the single-population example), the working directory
# until the calling test ends.
landscape_folder <- function(env = parent.frame()) {
  template <- example_copy("single_population.mp")
  folder <- normalizePath(dirname(template))
  file.copy(template, file.path(folder, "template.mp"))
  withr::local_dir(folder, .local_envir = env)
  folder
}

keys <- list(threshold = 0.4, carrying_capacity = list(density = 100), initial_abundance = list(fraction_of_K = 0.4))
# The populations are numbered along space (a Hilbert curve over the patches' centres: the lower
# left first, then up, right and down): populations 1 to 4 are patches 3, 1, 2 and 4.
along_space <- c(3, 1, 2, 4)

test_that("a matrix gives the patches worked out by hand, cell size and origin used", {
  folder <- landscape_folder()
  cases <- list(list(cell = 10, origin = c(1000, 2000)), list(cell = 2.5, origin = c(0, 0)),
                list(cell = 100, origin = c(-500.5, 300)))
  for (case in cases) {
    made <- do.call(vostrel_landscape, c(list(template = "template.mp", suitability = suitability,
                                              cell_size = case$cell, origin = case$origin,
                                              out = file.path(folder, paste0("c", case$cell))), keys))
    expected <- flood_patches(suitability, 0.4, case$cell, case$origin)
    totals <- vapply(expected, `[[`, 0, "total")
    # The hand count: 0.875 + 0.75 + 0.875, 2 x 0.625, 2 x 0.5, 0.75.
    expect_equal(totals, c(2.5, 1.25, 1, 0.75))
    want_k <- round(100 * totals)
    pops <- populations(made$files[1])
    expect_equal(pops$name, paste("Patch", along_space))
    expect_equal(pops$K, want_k[along_space])
    expect_equal(pops$initial, round(0.4 * want_k[along_space]))
    # The model's coordinates lie in the raster's frame: map units from its upper-left corner,
    # y down the rows (the map shows north up).
    top <- case$origin[2] + nrow(suitability) * case$cell
    expect_equal(pops$x, vapply(expected, `[[`, 0, "x")[along_space] - case$origin[1], tolerance = 1e-6)
    expect_equal(pops$y, top - vapply(expected, `[[`, 0, "y")[along_space], tolerance = 1e-6)

    expect_s3_class(made$model, "vostrel_model")
    expect_equal(vapply(1:4, function(p) vostrel_get(made$model, "carrying_capacity", p), 0), want_k[along_space])
    p <- made$patches
    expect_s3_class(p, "data.frame")
    expect_identical(p$id, 1:4)
    expect_equal(p$cells, vapply(expected, `[[`, 0, "cells"))
    expect_equal(p$total_suitability, totals)
    expect_equal(p$area, p$cells * case$cell^2)
    expect_equal(p$centre_x, vapply(expected, `[[`, 0, "x"))
    expect_equal(p$centre_y, vapply(expected, `[[`, 0, "y"))
    expect_identical(p$name, paste("Patch", 1:4))
    expect_equal(basename(made$files), c("landscape.mp", "landscape-patches.csv", "landscape.map",
                                         "landscape-patches.tif"))
    expect_true(all(file.exists(made$files)))
    expect_match(made$report, "patches found: 4 in suitability (an array)", fixed = TRUE)
    expect_false(grepl("vostrel-model-", made$report, fixed = TRUE))
  }
})

test_that("a patch dropped for its K has NA as its population", {
  landscape_folder()
  made <- vostrel_landscape(template = "template.mp", suitability = suitability, cell_size = 1, threshold = 0.4,
                            carrying_capacity = list(density = 1.5), minimum_carrying_capacity = 2,
                            initial_abundance = list(fraction_of_K = 1))
  # Along space: patch 3 at the bottom first, then patch 1 above it and patch 2 to the right.
  expect_equal(made$patches$population, c(2, 3, 1, NA))
  expect_true(is.na(made$patches$initial_abundance[4]))
})

test_that("the same map from a file, with keys over it, or by the command gives the same model bytes", {
  folder <- landscape_folder()
  write_ascii_grid("s.asc", suitability, 10, c(1000, 2000))
  writeLines(paste0('{"template": "template.mp", "suitability": "s.asc", "threshold": 0.4, ',
                    '"carrying_capacity": {"density": 100}, "initial_abundance": {"fraction_of_K": 0.4}}'),
             "land.json")
  do.call(vostrel_landscape, c(list(template = "template.mp", suitability = suitability, cell_size = 10,
                                    origin = c(1000, 2000), name = "land", out = "from_matrix"), keys))
  vostrel_landscape("land.json", out = "from_file")
  vostrel_landscape("land.json", out = "keyword", threshold = 0.4, minimum_cells = 1, neighbourhood = NULL)
  # NULL leaves a key out, the file's too.
  expect_error(vostrel_landscape("land.json", out = "none", threshold = NULL), '"threshold" is missing',
               class = "vostrel_value_error")
  higher <- vostrel_landscape("land.json", out = "higher", threshold = 0.7)
  run_program("--landscape", "land.json", "--out", "from_program")
  bytes <- function(f) readBin(f, "raw", file.size(f))
  for (out in c("from_matrix", "from_file", "keyword")) {
    expect_identical(bytes(file.path(out, "land.mp")), bytes(file.path("from_program", "land.mp")), info = out)
    expect_identical(bytes(file.path(out, "land-patches.csv")), bytes(file.path("from_program", "land-patches.csv")))
  }
  expect_equal(populations(higher$files[1])$name, c("Patch 1", "Patch 2"))
})

test_that("a refusal names the key, never a temporary file, and writes nothing", {
  landscape_folder()
  drop <- "drop"
  cases <- list(
    list(list(threshold = "high"), "vostrel_value_error", "vostrel_landscape(): threshold: "),
    list(list(carrying_capacity = drop), "vostrel_value_error", 'vostrel_landscape(): "carrying_capacity" is missing'),
    list(list(thresold = 0.4), "vostrel_value_error", 'vostrel_landscape(): unknown key "thresold"'),
    list(list(`../a b` = matrix(1, 4, 6)), "vostrel_value_error", 'vostrel_landscape(): unknown key "../a b"'),
    list(list(minimum_cells = 2.5), "vostrel_value_error", "vostrel_landscape(): minimum_cells: "),
    list(list(cell_size = drop), "vostrel_value_error", "vostrel_landscape(): suitability: an array needs cell_size"),
    list(list(cell_size = "ten"), "vostrel_type_error", "cell_size must be a single number"),
    list(list(origin = 5), "vostrel_type_error", "vostrel_landscape(): origin must be c(x, y)"),
    list(list(crs = "EPSG:0"), "vostrel_value_error", 'suitability: the coordinate system "EPSG:0" is unknown'),
    list(list(suitability = matrix(letters[1:4], 2)), "vostrel_type_error", "suitability: the matrix must hold numbers"),
    list(list(threshold = 2), "vostrel_value_error", "vostrel_landscape(): No cell of the raster suitability (an array)"),
    list(list(minimum_carrying_capacity = 1e6), "vostrel_value_error",
         "vostrel_landscape(): no patch has a K of at least 1000000"),
    list(list(distance = "least_cost", resistance = matrix(1, 3, 6)), "vostrel_value_error", "resistance (an array)"),
    list(list(threshold = NA), "vostrel_value_error", "vostrel_landscape(): threshold: NA is not a value"),
    list(list(template = "missing.mp"), "vostrel_read_error", "missing.mp")
  )
  for (case in cases) {
    args <- c(list(template = "template.mp", suitability = suitability, cell_size = 10), keys)
    for (key in names(case[[1]])) {
      if (identical(case[[1]][[key]], drop)) args[key] <- NULL else args[[key]] <- case[[1]][[key]]
    }
    err <- tryCatch(do.call(vostrel_landscape, args), error = function(e) e)
    expect_s3_class(err, case[[2]])
    expect_match(conditionMessage(err), case[[3]], fixed = TRUE)
    expect_false(grepl("vostrel_landscape().*vostrel_landscape()", conditionMessage(err)))
    expect_false(grepl("vostrel-model-", conditionMessage(err), fixed = TRUE))
    expect_false(file.exists("landscape.mp"))
  }
  for (wrong in list(function() vostrel_landscape("a.json", 0.4),
                     function() vostrel_landscape(c("a.json", "b.json")),
                     function() vostrel_landscape(template = "template.mp", suitability = "s.asc", cell_size = 1))) {
    expect_s3_class(tryCatch(wrong(), error = function(e) e), "vostrel_type_error")
  }
})

test_that("no output replaces an input", {
  folder <- landscape_folder()
  write_ascii_grid("s.asc", suitability, 1, c(0, 0))
  write_ascii_grid("land-patches.tif", suitability, 1, c(0, 0))
  file.copy("template.mp", "land.mp")
  writeLines('{"template": "template.mp", "suitability": "s.asc", "threshold": 0.4,
    "carrying_capacity": {"density": 100}, "initial_abundance": {"fraction_of_K": 0.4}}', "land.json")
  snapshot <- function() {
    files <- sort(list.files(folder))
    setNames(lapply(files, function(f) readBin(f, "raw", file.size(f))), files)
  }
  before <- snapshot()
  cases <- list(
    list(description = "land.json", name = "template"),
    c(list(template = "template.mp", suitability = suitability, cell_size = 1, name = "template"), keys),
    c(list(template = "template.mp", suitability = "land-patches.tif", name = "land"), keys),
    c(list(template = "template.mp", suitability = "s.asc", name = "land", resistance = "land.mp",
           distance = "least_cost"), keys)
  )
  for (case in cases) {
    err <- tryCatch(do.call(vostrel_landscape, case), error = function(e) e)
    expect_s3_class(err, "vostrel_save_error")
    expect_match(conditionMessage(err), "landscape's output file", fixed = TRUE)
    expect_identical(snapshot(), before)
  }
})

test_that("a terra raster brings its own cells, corner and coordinate system", {
  skip_if_not_installed("terra")
  folder <- landscape_folder()
  r <- terra::rast(suitability, extent = terra::ext(1000, 1060, 2000, 2040), crs = "EPSG:32633")
  made <- do.call(vostrel_landscape, c(list(template = "template.mp", suitability = r, out = "terra"), keys))
  expected <- flood_patches(suitability, 0.4, 10, c(1000, 2000))
  expect_equal(made$patches$centre_x, vapply(expected, `[[`, 0, "x"))
  expect_equal(made$patches$centre_y, vapply(expected, `[[`, 0, "y"))
  expect_equal(made$patches$K, round(100 * vapply(expected, `[[`, 0, "total")))
  from_matrix <- do.call(vostrel_landscape, c(list(template = "template.mp", suitability = suitability,
                                                   cell_size = 10, origin = c(1000, 2000), crs = "EPSG:32633",
                                                   out = "matrix"), keys))
  bytes <- function(f) readBin(f, "raw", file.size(f))
  expect_identical(bytes(made$files[1]), bytes(from_matrix$files[1]))

  tall <- terra::rast(suitability, extent = terra::ext(0, 60, 0, 80))
  for (case in list(list(c(r, r), "a SpatRaster of one layer"), list(tall, "square cells are needed, not 10 x 20"))) {
    err <- tryCatch(do.call(vostrel_landscape, c(list(template = "template.mp", suitability = case[[1]]), keys)),
                    error = function(e) e)
    expect_s3_class(err, "vostrel_value_error")
    expect_match(conditionMessage(err), paste0("vostrel_landscape(): suitability: ", case[[2]]), fixed = TRUE)
  }
})

test_that("a template with data files has its model written beside them", {
  template <- example_copy("temporal_data.mp")
  withr::local_dir(dirname(template))
  args <- c(list(template = "temporal_data.mp", suitability = suitability, cell_size = 1), keys)
  err <- tryCatch(do.call(vostrel_landscape, c(args, list(out = "elsewhere"))), error = function(e) e)
  expect_s3_class(err, "vostrel_save_error")
  expect_match(conditionMessage(err), "would not find these data files beside it: .*ISLAND.KCH")
  expect_false(file.exists(file.path("elsewhere", "landscape.mp")))
  made <- do.call(vostrel_landscape, args)
  expect_equal(made$files[1], file.path(normalizePath("."), "landscape.mp"))
})
