\name{vostrel_landscape}
\alias{vostrel_landscape}
\title{Make a model from a habitat map}
\description{
Finds the patches of suitable habitat in a raster and makes each one a population of a
template model, as \code{vostrel --landscape} does: writes \code{NAME.mp},
\code{NAME-patches.csv}, \code{NAME.map} and \code{NAME-patches.tif} into one folder and
returns the model with its patch table.
}
\usage{
vostrel_landscape(description = NULL, ..., out = NULL)
}
\arguments{
  \item{description}{the path of a landscape description (a JSON file; see \code{vostrel --landscape}
    in the user guide), or \code{NULL} with every key given in \code{...}.}
  \item{...}{the description's keys by their names: \code{template}, \code{suitability},
    \code{threshold}, \code{neighbourhood}, \code{carrying_capacity = list(density = 12.5)},
    \code{initial_abundance = list(fraction_of_K = 0.5)}, \code{distance}, \code{resistance},
    \code{reach}, \code{name}, ...; given with a file, they replace the file's, and
    \code{NULL} leaves a key out (the file's too). A file name in
    a key is taken from the working directory (in the file, from the file's folder). Without a
    file the outputs are named \code{landscape} unless \code{name} says otherwise.
    A raster key (\code{suitability}, \code{resistance}, any key given a matrix) takes a file
    name, a numeric matrix (its first row the northern one, as the map is seen) or a
    \pkg{terra} \code{SpatRaster} (of one layer with square cells, which brings its own cells,
    extent and coordinate system). Matrices are placed by \code{cell_size} (the width of the
    square cells in map units; needed), \code{origin = c(x, y)} (the lower-left corner; default
    \code{c(0, 0)}), \code{crs} (WKT or \code{"EPSG:n"}; default none) and \code{nodata}
    (cells of that value, and \code{NA}, are no habitat).}
  \item{out}{the folder written (created when missing); default: the description's folder,
    or the working directory without a file.}
}
\details{
Matrices and rasters are written as GeoTIFF files into a private temporary folder, removed
afterwards; messages name the key that held them. A refused key or raster signals a
\code{vostrel_value_error} naming the key (\code{"vostrel_landscape(): threshold: ..."}), a
template that cannot be read a \code{vostrel_read_error}, and an output that would replace one
of the inputs (the template, the description, a raster) or cannot be written a
\code{vostrel_save_error}. A package built without GDAL (Debian: \code{libgdal-dev}) signals a
\code{vostrel_run_error} saying so.
}
\value{
A list of \code{model} (the model written, opened as by \code{\link{vostrel_load}}),
\code{patches} (the patch table as a data frame: \code{id}, \code{population}, \code{name},
\code{cells}, \code{area}, \code{total_suitability}, \code{mean_suitability},
\code{centre_x}, \code{centre_y}, \code{K}, \code{initial_abundance}; a patch dropped for
its K has \code{NA} as its population and initial abundance), \code{report} (the text the
command prints) and \code{files} (the paths written: the model, the patch table, the map
file and the patch raster).
}
\examples{
template <- system.file("examples", "single_population.mp", package = "vostrel")
habitat <- matrix(c(0.9, 0.8, 0, 0, 0.6,
                    0.9, 0, 0, 0, 0.6,
                    0, 0, 0.5, 0.5, 0), nrow = 3, byrow = TRUE)
made <- vostrel_landscape(template = template, suitability = habitat, cell_size = 100,
                          origin = c(500000, 6000000), threshold = 0.4,
                          carrying_capacity = list(density = 50),
                          initial_abundance = list(fraction_of_K = 0.5), out = tempfile())
made$patches
cat(made$report)
}
